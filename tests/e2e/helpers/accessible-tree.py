#!/usr/bin/env python3
"""Prints what a screen reader learns over AT-SPI of the program with the given process id:
one line per object, depth first, with its depth, role, name, description, states and the key
bindings of its actions, separated by tabs. Exits with 1 while the program is not registered."""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def application(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def flat(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def key_bindings(node):
    if "Action" not in node.get_interfaces():
        return ""
    return ";".join(flat(node.get_key_binding(i)) for i in range(node.get_n_actions()))


def print_tree(node, depth):
    states = ",".join(state.value_nick for state in node.get_state_set().get_states())
    fields = [str(depth), Atspi.role_get_name(node.get_role()), flat(node.get_name()),
              flat(node.get_description()), states, key_bindings(node)]
    print("\t".join(fields))
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            print_tree(child, depth + 1)


def main():
    Atspi.init()
    app = application(int(sys.argv[1]))
    if app is None or app.get_child_count() == 0:
        return 1
    print_tree(app, 0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
