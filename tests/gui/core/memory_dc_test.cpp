// The off-screen drawing context under Wine: what a painter draws through
// it lands on the target exactly as if drawn there directly (every flag,
// right-to-left layout, a moved viewport), the cases that draw straight
// through, and no GDI object left behind after many prepare/flush cycles.
#include <gtest/gtest.h>

#include <string>

#include "ExtMemoryDC.h"
#include "dib_canvas.h"
#include "gdi_object_count.h"

using orvo::test::DibCanvas;
using orvo::test::GdiObjectCount;

namespace {

// Draws the same scene twice, once directly onto a canvas and once through a CExtMemoryDC over a
// second canvas prepared the same way, and compares the two images. A table of flags, layouts and
// origins drives that comparison; separate tests cover flushing, bitmap formats, drawing straight
// through and the count of GDI objects. The canvases keep their own device contexts and BorrowedDC
// only lends them out, so a canvas has to outlive the wrappers on it. Buffered drawing reaches its
// target at a flush, at the next PrepareBuffer or when the memory DC is destroyed.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A CDC over a handle someone else owns.
class BorrowedDC : public CDC {
 public:
  explicit BorrowedDC(HDC hDC) { Attach(hDC); }
  // A CDC deletes the handle it still holds when it is destroyed, so the borrowed one has to be
  // let go first.
  ~BorrowedDC() override { Detach(); }
};

void Checker(DibCanvas& canvas) {
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      BYTE* p = canvas.At(x, y);
      // Squares of 4x4 pixels alternate between bytes 200, 100, 55 and 70, 35, 185. The three
      // channels differ, so swapped channels would show as well as a shift.
      const BYTE v = ((x / 4 + y / 4) % 2) ? 70 : 200;
      p[0] = v;
      p[1] = static_cast<BYTE>(v / 2);
      p[2] = static_cast<BYTE>(255 - v);
    }
}

// A scene with edges on the rectangle's borders, so that an offset, a
// mirrored copy or a one-pixel slip shows.
void DrawScene(CDC& dc, const CRect& rc, bool bFillFirst) {
  // Asked for only when no flag gives the buffer a background. Filling in the other cases would
  // cover the very pixels that the fill or copy flag has to supply.
  if (bFillFirst)
    dc.FillSolidRect(&rc, RGB(20, 120, 220));
  CBrush brush(RGB(240, 200, 30));
  CPen pen(PS_SOLID, 1, RGB(160, 20, 20));
  CGdiObject* pOldBrush = dc.SelectObject(&brush);
  CGdiObject* pOldPen = dc.SelectObject(&pen);
  dc.Rectangle(rc.left + 3, rc.top + 2, rc.left + rc.Width() / 2, rc.bottom - 4);
  dc.MoveTo(rc.left, rc.bottom - 1);
  dc.LineTo(rc.right - 1, rc.top);
  // The old objects go back before brush and pen are destroyed, since GDI does not properly delete
  // an object that is still selected.
  dc.SelectObject(pOldBrush);
  dc.SelectObject(pOldPen);
  dc.SetPixel(rc.left, rc.top, RGB(255, 0, 255));
  dc.SetPixel(rc.right - 1, rc.bottom - 1, RGB(0, 255, 0));
  // LineTo leaves out its end point, which is this corner. The four corners end up in four
  // different colours, the bottom left one from the pen, so a mirrored image cannot pass as equal.
  dc.SetPixel(rc.right - 1, rc.top, RGB(255, 255, 0));
}

struct Case {
  const char* name;
  DWORD flags;
  bool bRtl;
  bool bWholeClip;     // null rectangle: the target's clip box
  POINT ptViewport;    // target's viewport origin
};

const Case kCases[] = {
    {"buffer", CExtMemoryDC::kBuffer, false, false, {0, 0}},
    {"buffer-fill", CExtMemoryDC::kBuffer | CExtMemoryDC::kFillBackground, false, false, {0, 0}},
    {"buffer-dib", CExtMemoryDC::kBuffer | CExtMemoryDC::kDibSection, false, false, {0, 0}},
    {"buffer-copy", CExtMemoryDC::kBuffer | CExtMemoryDC::kCopyTarget, false, false, {0, 0}},
    {"copy-wins-over-fill",
     CExtMemoryDC::kBuffer | CExtMemoryDC::kCopyTarget | CExtMemoryDC::kFillBackground, false, false,
     {0, 0}},
    {"clip-box", CExtMemoryDC::kBuffer | CExtMemoryDC::kFillBackground, false, true, {0, 0}},
    {"viewport", CExtMemoryDC::kBuffer | CExtMemoryDC::kCopyTarget, false, false, {5, 3}},
    {"rtl", CExtMemoryDC::kBuffer | CExtMemoryDC::kFillBackground, true, false, {0, 0}},
    {"rtl-copy", CExtMemoryDC::kBuffer | CExtMemoryDC::kCopyTarget, true, false, {0, 0}},
    {"rtl-dib-clip-box", CExtMemoryDC::kBuffer | CExtMemoryDC::kDibSection, true, true, {0, 0}},
};

// Both canvases go through here so that they start out identical. The background colour set at the
// end is the one the fill flag uses; the direct drawing repeats it as a literal, so the two must
// change together.
void PrepareTarget(DibCanvas& canvas, const Case& c) {
  Checker(canvas);
  if (c.bRtl)
    ::SetLayout(canvas.dc(), LAYOUT_RTL);
  ::SetViewportOrgEx(canvas.dc(), c.ptViewport.x, c.ptViewport.y, nullptr);
  ::SetBkColor(canvas.dc(), RGB(90, 200, 90));
}

class MemoryDcTable : public ::testing::TestWithParam<Case> {};

TEST_P(MemoryDcTable, BufferedEqualsDirect) {
  const Case& c = GetParam();
  DibCanvas direct(kWidth, kHeight), buffered(kWidth, kHeight);
  ASSERT_TRUE(direct.ok() && buffered.ok());
  PrepareTarget(direct, c);
  PrepareTarget(buffered, c);
  const CRect rcPart(8, 6, 50, 40);
  const bool bFill = (c.flags & CExtMemoryDC::kFillBackground) != 0;
  const bool bCopy = (c.flags & CExtMemoryDC::kCopyTarget) != 0;
  {
    BorrowedDC dc(direct.dc());
    CRect rc = rcPart;
    if (c.bWholeClip)
      dc.GetClipBox(&rc);
    // Imitates by hand what the flags do to the buffer. A copy of the target wins over a fill, so
    // the fill happens only without the copy flag.
    if (bFill && !bCopy)
      dc.FillSolidRect(&rc, RGB(90, 200, 90));
    DrawScene(dc, rc, !bFill && !bCopy);
  }
  {
    BorrowedDC target(buffered.dc());
    // There is no explicit flush: dc is destroyed at the end of this block, before target, and
    // that puts the buffer on the canvas.
    CExtMemoryDC dc(&target, c.bWholeClip ? nullptr : &rcPart, c.flags);
    // Without this check a memory DC that fell back to drawing straight through would match the
    // direct image and prove nothing.
    ASSERT_TRUE(dc.IsBuffering());
    EXPECT_EQ((c.flags & CExtMemoryDC::kDibSection) != 0, dc.GetDibBits() != nullptr);
    // For a null rectangle this is the area the memory DC took from the clip box. The scene is
    // drawn in the target's coordinates, not from the buffer's corner.
    CRect rc = dc.GetRect();
    if (!c.bWholeClip) {
      EXPECT_EQ(rcPart, rc);
    }
    DrawScene(dc, rc, !bFill && !bCopy);
  }
  ::SetLayout(direct.dc(), 0);
  ::SetLayout(buffered.dc(), 0);
  const std::string diff = buffered.FirstDifference(direct);
  // The rtl pair is saved even when the images agree; other cases are saved only when they differ.
  if (!diff.empty() || std::string(c.name) == "rtl") {
    buffered.SavePng(std::string("memory_dc_") + c.name + "_buffered.png");
    direct.SavePng(std::string("memory_dc_") + c.name + "_direct.png");
  }
  EXPECT_EQ("", diff) << c.name << ": buffered differs from direct at " << diff;
}

INSTANTIATE_TEST_SUITE_P(Flags, MemoryDcTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // The test framework accepts only letters, digits and underscores here
                           // and needs unique names, so "buffer-fill" becomes "buffer_fill".
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == '-')
                               ch = '_';
                           return n;
                         });

TEST(MemoryDc, NothingReachesTheTargetBeforeTheFlush) {
  DibCanvas canvas(kWidth, kHeight);
  canvas.Fill(RGB(1, 2, 3));
  BorrowedDC target(canvas.dc());
  CRect rc(0, 0, 20, 20);
  CExtMemoryDC dc(&target, &rc, CExtMemoryDC::kBuffer);
  dc.FillSolidRect(&rc, RGB(200, 0, 0));
  EXPECT_EQ(RGB(1, 2, 3), canvas.Color(5, 5));
  dc.Flush();
  EXPECT_EQ(RGB(200, 0, 0), canvas.Color(5, 5));
  // The flush also ends the link to the target, so a further drawing needs a new PrepareBuffer.
  EXPECT_EQ(nullptr, dc.GetTarget());
}

TEST(MemoryDc, FlushWithoutCopyBackDropsTheDrawing) {
  DibCanvas canvas(kWidth, kHeight);
  canvas.Fill(RGB(1, 2, 3));
  BorrowedDC target(canvas.dc());
  CRect rc(0, 0, 20, 20);
  CExtMemoryDC dc(&target, &rc, CExtMemoryDC::kBuffer);
  dc.FillSolidRect(&rc, RGB(200, 0, 0));
  // Passing false gives up the buffer without copying it, so the canvas keeps its old colour.
  dc.Flush(false);
  EXPECT_EQ(RGB(1, 2, 3), canvas.Color(5, 5));
}

TEST(MemoryDc, DibSectionIsBottomUp) {
  DibCanvas canvas(kWidth, kHeight);
  BorrowedDC target(canvas.dc());
  CRect rc(10, 10, 30, 20);
  CExtMemoryDC dc(&target, &rc, CExtMemoryDC::kBuffer | CExtMemoryDC::kDibSection);
  ASSERT_NE(nullptr, dc.GetDibBits());
  dc.SetPixel(10, 10, RGB(255, 0, 0));
  ::GdiFlush();
  // GDI may hold drawing back in a batch, hence the GdiFlush before the memory is read. Point (10,
  // 10) is the top left of the rectangle, and the top row is stored last, at index (10 - 1) x 20 =
  // 180.
  const RGBQUAD& q = dc.GetDibBits()[(rc.Height() - 1) * rc.Width()];
  EXPECT_EQ(255, q.rgbRed);
  EXPECT_EQ(0, q.rgbBlue);
}

TEST(MemoryDc, MonochromeBufferHasOneBit) {
  DibCanvas canvas(kWidth, kHeight);
  BorrowedDC target(canvas.dc());
  CRect rc(0, 0, 16, 8);
  CExtMemoryDC dc(&target, &rc, CExtMemoryDC::kBuffer | CExtMemoryDC::kMonochrome);
  ASSERT_TRUE(dc.IsBuffering());
  BITMAP bm;
  ASSERT_NE(0, ::GetObject(dc.GetBufferBitmap(), sizeof bm, &bm));
  EXPECT_EQ(1, bm.bmBitsPixel);
  EXPECT_EQ(16, bm.bmWidth);
}

// Cases that draw straight into the target: asked for, a printing target,
// no buffer to be had. The drawing shows at once, the flush copies nothing,
// and the target's handles survive the memory DC.
struct StraightCase {
  const char* name;
  DWORD flags;
  bool bPrinting;
  RECT rc;
};

// The square drawn at (10, 10) lies outside the empty rectangle, so its case also shows that
// drawing straight through is not clipped to the rectangle. The huge one is 4,000,000,000 wide,
// more than an int can hold.
const StraightCase kStraight[] = {
    {"not-asked", CExtMemoryDC::kFillBackground, false, {4, 4, 40, 30}},
    {"printing", CExtMemoryDC::kBuffer, true, {4, 4, 40, 30}},
    {"empty-rect", CExtMemoryDC::kBuffer, false, {20, 20, 20, 30}},
    {"huge-clip-box", CExtMemoryDC::kBuffer, false, {-2000000000, -2000000000, 2000000000, 2000000000}},
};

TEST(MemoryDc, StraightThroughCases) {
  for (const StraightCase& c : kStraight) {
    DibCanvas canvas(kWidth, kHeight);
    canvas.Fill(RGB(1, 2, 3));
    {
      BorrowedDC target(canvas.dc());
      // Has to be set before the memory DC is constructed, as the constructor already decides
      // whether to buffer.
      target.m_bPrinting = c.bPrinting;
      {
        CExtMemoryDC dc(&target, &c.rc, c.flags);
        EXPECT_FALSE(dc.IsBuffering()) << c.name;
        EXPECT_EQ(canvas.dc(), dc.GetSafeHdc()) << c.name;
        dc.FillSolidRect(10, 10, 4, 4, RGB(0, 200, 0));
        EXPECT_EQ(RGB(0, 200, 0), canvas.Color(11, 11)) << c.name << ": not drawn straight through";
      }
      target.m_bPrinting = FALSE;
    }
    // Both wrappers are gone by now. GetObjectType returns 0 for a deleted handle, so this shows
    // that the canvas still has its DC.
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), ::GetObjectType(canvas.dc())) << c.name;
    EXPECT_EQ(RGB(0, 200, 0), canvas.Color(11, 11)) << c.name;
  }
}

TEST(MemoryDc, PreparingAgainPresentsTheFirstAndFreesIt) {
  ASSERT_TRUE(GdiObjectCount::Install());
  DibCanvas a(kWidth, kHeight), b(kWidth, kHeight);
  a.Fill(RGB(0, 0, 0));
  b.Fill(RGB(0, 0, 0));
  BorrowedDC targetA(a.dc()), targetB(b.dc());
  // Taken after the canvases and wrappers exist, so that only objects made by the memory DC can
  // change the count.
  const auto before = GdiObjectCount::Take();
  {
    CRect rc(0, 0, 10, 10);
    CExtMemoryDC dc(&targetA, &rc, CExtMemoryDC::kBuffer);
    dc.FillSolidRect(&rc, RGB(10, 20, 30));
    // Preparing again without a flush first puts the pending drawing on targetA; what follows goes
    // to targetB.
    dc.PrepareBuffer(&targetB, &rc, CExtMemoryDC::kBuffer);
    dc.FillSolidRect(&rc, RGB(40, 50, 60));
  }
  EXPECT_EQ(RGB(10, 20, 30), a.Color(3, 3));
  EXPECT_EQ(RGB(40, 50, 60), b.Color(3, 3));
  EXPECT_EQ(before, GdiObjectCount::Take()) << GdiObjectCount::Describe(before);
}

TEST(MemoryDc, ManyPrepareFlushCyclesKeepTheObjectCountFlat) {
  ASSERT_TRUE(GdiObjectCount::Install());
  DibCanvas canvas(kWidth, kHeight);
  BorrowedDC target(canvas.dc());
  CExtMemoryDC dc;
  const CRect rc(2, 2, 18, 18);
  const DWORD kFlags[] = {CExtMemoryDC::kDefault, CExtMemoryDC::kBuffer | CExtMemoryDC::kDibSection,
                          CExtMemoryDC::kBuffer | CExtMemoryDC::kCopyTarget,
                          CExtMemoryDC::kBuffer | CExtMemoryDC::kMonochrome};
  const auto before = GdiObjectCount::Take();
  for (int i = 0; i < 100000; ++i) {
    dc.PrepareBuffer(&target, &rc, kFlags[i % 4]);
    dc.SetPixel(5, 5, RGB(i & 0xFF, 0, 0));
    // Every third cycle drops its drawing. With four flag sets the pattern repeats after 12
    // cycles, so each set is flushed both ways.
    dc.Flush(i % 3 != 0);
    // Checking already at cycle 0 and then every 10000 stops a leaking run early.
    if (i % 10000 == 0) {
      ASSERT_EQ(before, GdiObjectCount::Take()) << "after " << i << " cycles\n"
                                                << GdiObjectCount::Describe(before);
    }
  }
  EXPECT_EQ(before, GdiObjectCount::Take()) << GdiObjectCount::Describe(before);
}

TEST(ObjectCount, SeesALeakedBitmapAndItsRelease) {
  ASSERT_TRUE(GdiObjectCount::Install());
  const auto before = GdiObjectCount::Take();
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(4, 4, 1, 1, nullptr));
  auto during = GdiObjectCount::Take();
  // The kind may be missing from the map when no bitmap is live, so a missing entry counts as 0
  // and one is expected.
  EXPECT_EQ(before.live.count("bitmap") ? before.live.at("bitmap") + 1 : 1, during.live["bitmap"]);
  bitmap.DeleteObject();
  EXPECT_EQ(before, GdiObjectCount::Take()) << GdiObjectCount::Describe(before);
}

}  // namespace
