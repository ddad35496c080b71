#!/usr/bin/env bash
# Prepares the machine-wide settings store for the user who runs it.
# The window position lives in Morvelt/Tesvar.conf under the first folder of
# XDG_CONFIG_DIRS (/etc/xdg by default), as the program finds it. The settings
# library replaces the file through a new file in the same folder, so the
# folder must be this user's. A missing folder is made for this user (nobody
# else may write it); an existing one is never taken from its owner, and then
# the program says at start that it cannot keep the position.
set -euo pipefail

config_dirs=${XDG_CONFIG_DIRS:-}
store_dir=${config_dirs%%:*}
store_dir=${store_dir:-/etc/xdg}/Morvelt
if [ ! -e "$store_dir" ] && [ ! -L "$store_dir" ]; then
    echo "== Preparing $store_dir for $(id -un)"
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    # mkdir makes a new folder or fails, never following a link planted meanwhile.
    "${sudo[@]}" mkdir -m 0755 -- "$store_dir"
    "${sudo[@]}" chown -h "$(id -u):$(id -g)" -- "$store_dir"
elif [ -L "$store_dir" ] || [ ! -d "$store_dir" ] || [ ! -w "$store_dir" ]; then
    echo "== $store_dir is not a folder this user may write: the window position will not be kept"
fi
