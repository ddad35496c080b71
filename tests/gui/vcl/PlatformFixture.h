/*
 * Gives each test a fresh form and collects message boxes in Boxes. Derived fixtures call the base
 * SetUp before Make, which needs the form as owner. Tests that depend on focus call ShowActive,
 * which waits for the window to become active.
 */
#pragma once
// A form of the framework layer per test, with message boxes recorded
// instead of shown.

#include "platform/vcl/Application.h"
#include "platform/vcl/Seams.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class PlatformTest : public testing::Test {
  protected:
    void SetUp() override {
        Seams::SetMessageBoxHandler(
            [this](const Seams::MessageBoxShown& Box) { Boxes.push_back(Box); });
        Form = std::make_unique<TForm>(nullptr);
        Form->SetClientSize(300, 200);
    }

    void TearDown() override {
        // The form goes while the handler is still set, so a box raised during its destruction is
        // recorded too.
        Form.reset();
        Seams::SetMessageBoxHandler(nullptr);
        Seams::SetMemoCapacity(0);
    }

    template <class T> T* Make(TWinControl* Parent, int Left, int Top, int Width, int Height) {
        auto* Control = new T(Form.get());
        Control->SetParent(Parent);
        Control->SetBounds(Left, Top, Width, Height);
        return Control;
    }

    void ShowActive() {
        Form->Show();
        Form->Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form->Widget()));
    }

    std::unique_ptr<TForm> Form;
    std::vector<Seams::MessageBoxShown> Boxes;
};
