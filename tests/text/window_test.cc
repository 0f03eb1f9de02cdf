// Edit windows: the first window, splitting and selecting.
#include <gtest/gtest.h>

#include "text/window.h"
#include "text_fixture.h"
#include "ui/messages.h"

namespace {

using Windows = ProgramState;

TEST_F(Windows, TheFirstWindowShowsAnEmptyText) {
  WindowRec* w = CurrentWindow;
  ASSERT_EQ(w, WindowRing);
  // A ring of one window: both links lead back to it, so going round the ring never meets a null.
  // The text's list of lines, checked below, does end in null on both sides.
  EXPECT_EQ(w->Next, w);
  EXPECT_EQ(w->Prev, w);
  EXPECT_EQ(w->FileName, "NONAME");
  EXPECT_EQ(w->TopRow, 2);
  EXPECT_EQ(w->BottomRow, 25);
  EXPECT_EQ(w->CursorRow, 1);
  EXPECT_EQ(w->CursorCol, 1);
  EXPECT_EQ(w->LeftMargin, 1);
  EXPECT_EQ(w->RightMargin, 80);
  EXPECT_EQ(w->FirstCol, 1);
  EXPECT_EQ(w->LineNo, 0);
  EXPECT_EQ(w->TopLine, w->CurLine);
  EXPECT_EQ(w->CurLine->Size, 31);
  EXPECT_EQ(w->CurLine->Next, nullptr);
  EXPECT_EQ(w->CurLine->Prev, nullptr);
}

TEST_F(Windows, SplitGivesTheEditingWindowRows4To25) {
  // The new window takes the bottom 22 rows, 25 - 22 + 1 = 4 to 25, which leaves rows 2 and 3 to
  // the first.
  SplitWindow(22, 1);
  WindowRec* first = WindowRing;
  WindowRec* second = first->Next;
  ASSERT_NE(second, first);
  EXPECT_EQ(second->Next, first);
  EXPECT_EQ(first->Prev, second);
  EXPECT_EQ(second->Prev, first);
  EXPECT_EQ(first->TopRow, 2);
  EXPECT_EQ(first->BottomRow, 3);
  EXPECT_EQ(second->TopRow, 4);
  EXPECT_EQ(second->BottomRow, 25);
  EXPECT_NE(second->TextId, first->TextId);
  EXPECT_NE(second->CurLine, first->CurLine);
  EXPECT_EQ(WindowPosition(second), 2);

  // Cleared after the split, so that the flag found set below can only come from SelectWindow.
  CursorDirty = false;
  SelectWindow(2);
  EXPECT_EQ(CurrentWindow, second);
  EXPECT_TRUE(CursorDirty);
  SelectWindow(3);  // around the ring
  EXPECT_EQ(CurrentWindow, first);
  SelectWindow(0);
  EXPECT_EQ(CurrentWindow, first);
}

TEST_F(Windows, SplitRefusals) {
  pc.Esc();
  SplitWindow(23, 1);  // the first window would keep no text row
  EXPECT_EQ(Messages.LastMessage, kMsgNoRoomOnScreen);
  EXPECT_EQ(WindowRing->Next, WindowRing);
  EXPECT_EQ(WindowRing->BottomRow, 25);

  // Cleared so that the zero expected below shows the next two refusals to be silent, unlike the
  // one above.
  Messages.LastMessage = 0;
  SplitWindow(2, 1);
  SplitWindow(10, 0);
  EXPECT_EQ(WindowRing->Next, WindowRing);
  EXPECT_EQ(Messages.LastMessage, 0);
}

TEST_F(Windows, SplitMovesTheCursorUpIntoTheSmallerWindow) {
  WindowRec* w = CurrentWindow;
  // The text is longer than the one row left, so the window must end up with its top line and
  // current line both at the first line.
  auto v = SetText(w, {"1", "2", "3", "4", "5"}, 5, 5);
  SplitWindow(22, 1);  // w keeps one text row
  EXPECT_EQ(w->CursorRow, 1);
  EXPECT_EQ(w->CurLine, v[0]);
  EXPECT_EQ(w->TopLine, v[0]);
}

TEST_F(Windows, AWindowPoolRecordIsNotLostWhenASplitIsRefused) {
  pc.Esc();
  SplitWindow(23, 1);
  // Counts the records still free by using them up. The first window holds one; a record kept by
  // the refused split would make the count one smaller still.
  int made = 0;
  while (NewWindow(2, 3, "X", 1, 1) != nullptr) ++made;
  EXPECT_EQ(made, kWindowPoolSize - 1);
}

}  // namespace
