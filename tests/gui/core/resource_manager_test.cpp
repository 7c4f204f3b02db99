// The resource manager under Wine: plain look-ups with the custom-language
// switch off; languages, fallback and string blocks with it on; layout
// direction; locale formatting; the dialog font; the holder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ExtBitmap.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtResourceManager.h"
#include "gdi_object_count.h"
#include "resources.h"

using orvo::test::GdiObjectCount;

namespace {

// MAKELANGID puts the sublanguage above the ten bits of the primary language, so German is 1 *
// 1024 + 7 = 1031. The tests compare these values with the language a look-up reports.
constexpr WORD kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);      // 1031
constexpr WORD kHebrew = MAKELANGID(LANG_HEBREW, SUBLANG_DEFAULT);     // 1037
constexpr WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);  // 1033

// A default-constructed manager has the custom-language switch off. Its look-ups must then end in
// the module that AfxGetResourceHandle names, which the string and dialog checks compare directly.
TEST(ResourceManager, SwitchOffLooksUpTheModuleLikeTheFramework) {
  CExtResourceManager rm;
  EXPECT_FALSE(rm.IsCustomLanguage());
  CString text;
  WORD nLang = 0;
  HINSTANCE hInst = NULL;
  ASSERT_TRUE(rm.LoadString(text, IDS_HELLO, &nLang, &hInst));
  EXPECT_STREQ("Hello", text);
  EXPECT_EQ(kEnglish, nLang);
  EXPECT_EQ(AfxGetResourceHandle(), hInst);
  // Id 40 would be index 8 of block 3, the block that holds IDS_THIRD_BLOCK. With the switch off a
  // string missing from an existing block counts as not found, whereas the switched-on look-up
  // below reports an empty entry as found.
  EXPECT_FALSE(rm.LoadString(text, 40));

  CMenu menu;
  ASSERT_TRUE(rm.LoadMenu(menu, MAKEINTRESOURCEA(IDR_TEST_MENU)));
  EXPECT_EQ(1, ::GetMenuItemCount(menu.m_hMenu));

  HACCEL hAccel = rm.LoadAccelerators(MAKEINTRESOURCEA(IDR_TEST_ACCEL));
  ASSERT_NE(nullptr, hAccel);
  // With a null destination CopyAcceleratorTableA copies nothing and returns the number of
  // entries.
  EXPECT_EQ(3, ::CopyAcceleratorTableA(hAccel, nullptr, 0));

  CExtBitmap bitmap;
  ASSERT_TRUE(rm.LoadBitmap(bitmap, MAKEINTRESOURCEA(IDB_TEST_BITMAP)));
  EXPECT_FALSE(bitmap.IsEmpty());

  HRSRC hResource = NULL;
  // The module that holds the resource is the return value, and the resource handle comes back
  // through the last argument, so both are checked.
  EXPECT_EQ(AfxGetResourceHandle(), rm.FindResource(RT_DIALOG, MAKEINTRESOURCEA(IDD_RES_COMBO),
                                                    nullptr, &hResource));
  EXPECT_NE(nullptr, hResource);
  CExtResourceManager::ResourceBuffer buffer;
  EXPECT_TRUE(rm.LoadResource(buffer, RT_DIALOG, MAKEINTRESOURCEA(IDD_RES_COMBO)));
  EXPECT_FALSE(buffer.IsEmpty());
}

TEST(ResourceManager, SwitchOnAsksForTheLanguageAndFallsBack) {
  CExtResourceManager rm(true, kGerman);
  // String resources are stored in blocks of 16: id / 16 + 1 gives the block and id % 16 the
  // index. Id 33 is thus index 1 of block 3, and id 100 is index 4 of block 7. Fallback works on
  // whole blocks: a German block with an empty entry still wins over the English text.
  struct Case {
    UINT id;
    bool found;
    const char* text;
    WORD lang;
  } cases[] = {
      {IDS_HELLO, true, "Hallo", kGerman},
      {IDS_SECOND, true, "Zweite", kGerman},              // id 17: block 2, index 1
      {IDS_ENGLISH_ONLY, true, "", kGerman},  // the German block has it with length 0
      {IDS_THIRD_BLOCK, true, "Third block", kEnglish},  // no German block 3: fallback
      {IDS_EMPTY_NEIGHBOUR, true, "", kGerman},           // index 0 of block 2, length 0
      {100, false, "", 0},  // block 7 exists in no language
  };
  for (const Case& c : cases) {
    // The junk text and zero language show that the look-up really writes its results. Without
    // them the rows that expect an empty string would pass even if LoadString left the text alone.
    CString text = "junk";
    WORD nLang = 0;
    const bool found = rm.LoadString(text, c.id, &nLang);
    EXPECT_EQ(c.found, found) << "id " << c.id;
    if (found) {
      EXPECT_STREQ(c.text, text) << "id " << c.id;
      EXPECT_EQ(c.lang, nLang) << "id " << c.id;
    }
  }
  CMenu menu;
  ASSERT_TRUE(rm.LoadMenu(menu, MAKEINTRESOURCEA(IDR_TEST_MENU)));
  // The German menu is recognised by the caption of its first item, since LoadMenu is not asked
  // here for the language it found.
  char name[32] = "";
  ::GetMenuStringA(menu.m_hMenu, 0, name, sizeof name, MF_BYPOSITION);
  EXPECT_STREQ("&Datei", name);

  // Only English accelerators: the fallback, 24 bytes giving 3 entries.
  WORD nLang = 0;
  HACCEL hAccel = rm.LoadAccelerators(MAKEINTRESOURCEA(IDR_TEST_ACCEL), &nLang);
  ASSERT_NE(nullptr, hAccel);
  EXPECT_EQ(3, ::CopyAcceleratorTableA(hAccel, nullptr, 0));
  EXPECT_EQ(kEnglish, nLang);
  ::DestroyAcceleratorTable(hAccel);

  CExtBitmap bitmap;
  EXPECT_TRUE(rm.LoadBitmap(bitmap, MAKEINTRESOURCEA(IDB_TEST_BITMAP)));
  // The bitmap still holds the picture loaded just before. A failed load must empty it, not leave
  // the old picture behind.
  EXPECT_FALSE(rm.LoadBitmap(bitmap, MAKEINTRESOURCEA(999)));
  EXPECT_TRUE(bitmap.IsEmpty());
}

// FindResourceInList looks through the appended instances for exactly the language it is given.
// The German menu is found, but the Hebrew request yields null although the same module has the
// menu in another language: the fallback is not part of this step.
TEST(ResourceManager, ResourceInstancesAreSearchedFirst) {
  CExtResourceManager rm(true, kGerman);
  rm.AppendInstance(new CExtResourceManager::RscInstEntry(NULL));  // skipped
  rm.AppendInstance(new CExtResourceManager::RscInstEntry(::GetModuleHandleA(nullptr)));
  HRSRC hResource = NULL;
  EXPECT_EQ(::GetModuleHandleA(nullptr),
            rm.FindResourceInList(RT_MENU, MAKEINTRESOURCEA(IDR_TEST_MENU), kGerman, nullptr, &hResource));
  EXPECT_EQ(nullptr, rm.FindResourceInList(RT_MENU, MAKEINTRESOURCEA(IDR_TEST_MENU), kHebrew));
}

// The library's strings are the executable's: while a scope lives the
// module's resource handle is the executable's, also when the application
// chose another module for its own resources, and the scope puts back the
// one it found (scopes nest).
TEST(ResourceManager, AHandleScopeLoadsFromTheExecutableAndPutsTheModuleBack) {
  // GetModuleHandleA takes no reference, so there is nothing to release. The assertion on its
  // string block guards the test's premise: IDS_HELLO is in block 1 / 16 + 1 = 1, and if this
  // module had such a block, the look-up without a scope could succeed.
  const HINSTANCE hOther = ::GetModuleHandleA("ntdll.dll");
  ASSERT_NE(nullptr, hOther);
  ASSERT_EQ(nullptr, ::FindResourceA(hOther, MAKEINTRESOURCEA(IDS_HELLO / 16 + 1), RT_STRING))
      << "the other module has strings where the test's are";
  const HINSTANCE hBefore = AfxGetResourceHandle();
  AfxSetResourceHandle(hOther);
  CString text;
  // From here until the handle is restored the results are just stored. An ASSERT that returned
  // early would leave the process with the wrong resource module for the tests that follow.
  const bool bWithout = ResourceManagerFromHolder()->LoadString(text, IDS_HELLO);
  bool bWithin = false;
  HINSTANCE hInner = NULL, hOuter = NULL;
  {
    const ResourceHandleScope scope;
    bWithin = ResourceManagerFromHolder()->LoadString(text, IDS_HELLO);
    {
      // The inner scope finds the executable's handle already set by the outer one. When it ends
      // it must put that one back, not the handle the application chose, which is why hOuter is
      // read after the inner block.
      const ResourceHandleScope inner;
      hInner = AfxGetResourceHandle();
    }
    hOuter = AfxGetResourceHandle();
  }
  const HINSTANCE hAfter = AfxGetResourceHandle();
  // The test undoes its own change before the first check, so a failure below cannot affect later
  // tests.
  AfxSetResourceHandle(hBefore);
  EXPECT_FALSE(bWithout) << "found in the other module: " << text.GetString();
  EXPECT_TRUE(bWithin);
  EXPECT_STREQ("Hello", text);
  EXPECT_EQ(AfxGetInstanceHandle(), hInner);
  EXPECT_EQ(AfxGetInstanceHandle(), hOuter) << "the inner scope did not put back the outer one's module";
  EXPECT_EQ(hOther, hAfter) << "the application's module was not put back";
}

TEST(ResourceManager, LayoutDirection) {
  struct Case {
    bool custom;
    WORD lang;
    // A setting of -1 lets the language decide the direction, while 0 forces left-to-right and 1
    // right-to-left. Hebrew with setting 0 therefore gives 0, and English with setting 1 gives 1.
    int setting;
    int direction;
  } cases[] = {
      {true, kHebrew, -1, 1},
      {true, kEnglish, -1, 0},
      {true, kHebrew, 0, 0},
      {true, kEnglish, 1, 1},
      {true, 1025, -1, 1},
  };
  for (const Case& c : cases) {
    CExtResourceManager rm(c.custom, c.lang, c.setting);
    EXPECT_EQ(c.direction, rm.GetLayoutDirection()) << c.lang << " " << c.setting;
  }
  CExtResourceManager rm;
  // SetLayoutSetting returns the previous setting, here the -1 a default-constructed manager
  // starts with.
  EXPECT_EQ(-1, rm.SetLayoutSetting(0));
  EXPECT_EQ(0, rm.GetLayoutSetting());
}

// Run a second time by CTest with LANG=he_IL.UTF-8 (and ORVO_EXPECT_RTL=1):
// with the switch off the user's language decides.
TEST(ResourceManager, UserLanguageDecidesWithTheSwitchOff) {
  const char* expect = std::getenv("ORVO_EXPECT_RTL");
  if (expect == nullptr)
    GTEST_SKIP() << "only in the run under a right-to-left LANG";
  CExtResourceManager rm;
  // Checks that the environment really changed the user's language. Otherwise a wrong direction
  // below could not be told from a run with the wrong LANG.
  EXPECT_EQ(kHebrew, ::GetUserDefaultLangID());
  EXPECT_EQ(std::atoi(expect), rm.GetLayoutDirection());
}

TEST(ResourceManager, LocaleFormattingAnswers) {
  CExtResourceManager rm(true, kGerman);
  char text[64] = "";
  // The formatting calls return the number of characters written, or 0 on failure. The name must
  // be that of the manager's language, not of the user's.
  EXPECT_GT(rm.GetLocaleInfo(LOCALE_SENGLANGUAGE, text, sizeof text), 0);
  EXPECT_STREQ("German", text);
  CExtResourceManager plain;
  // The separators depend on the user's locale, so just success is checked, not the text.
  EXPECT_GT(plain.GetNumberFormat(0, "1234.5", nullptr, text, sizeof text), 0);
  SYSTEMTIME st = {};
  st.wYear = 2026;
  st.wMonth = 12;
  st.wDay = 13;
  // The picture string fixes the order and quotes the hyphens, so this result is the same in any
  // locale and can be compared exactly.
  EXPECT_GT(plain.GetDateFormat(0, &st, "yyyy'-'MM'-'dd", text, sizeof text), 0);
  EXPECT_STREQ("2026-12-13", text);
}

TEST(ResourceManager, DialogFontFaceIsCutTo31Characters) {
  ASSERT_TRUE(GdiObjectCount::Install());
  // The look whose font is the base, made once for the process.
  ASSERT_NE(nullptr, CurrentPaintManager());
  // The snapshot comes after the paint manager exists. Its GDI objects outlive the block below and
  // would otherwise be counted as leaks.
  const auto before = GdiObjectCount::Take();
  {
    CExtResourceManager rm;
    EXPECT_EQ(nullptr, rm.GetDialogFont());
    // LOGFONT holds 32 characters including the terminating zero, so 31 of these 40 remain.
    const std::string longFace(40, 'F');
    ASSERT_TRUE(rm.SetFontFaceName(longFace.c_str()));
    HFONT hFont = rm.GetDialogFont();
    ASSERT_NE(nullptr, hFont);
    EXPECT_EQ(hFont, rm.GetDialogFont());  // cached
    LOGFONTA lf;
    ASSERT_NE(0, ::GetObjectA(hFont, sizeof lf, &lf));
    EXPECT_EQ(std::string(31, 'F'), lf.lfFaceName);
    ASSERT_TRUE(rm.SetFontFaceName("Tahoma"));
    EXPECT_NE(nullptr, rm.GetDialogFont());
    // A null face clears the stored name, and GetDialogFont then returns null again, as it did
    // before a face was set.
    ASSERT_TRUE(rm.SetFontFaceName(nullptr));
    EXPECT_EQ(nullptr, rm.GetFontFaceName());
    EXPECT_EQ(nullptr, rm.GetDialogFont());
    // Leaves a font cached when the manager goes out of scope, so the object count below also
    // covers the destructor.
    rm.SetFontFaceName("Tahoma");
    rm.GetDialogFont();
  }
  EXPECT_EQ(before, GdiObjectCount::Take()) << GdiObjectCount::Describe(before);
}

// The dialog font is the installed look's font with the stored face.
TEST(ResourceManager, DialogFontStartsFromTheLooksFont) {
  ASSERT_TRUE(InstallPaintManager(new CExtPaintManagerXP));
  LOGFONTA lfLook;
  ZeroMemory(&lfLook, sizeof lfLook);
  // An unusual height, a semibold weight and italics make it clear in the checks that these values
  // come from the look, while the face comes from the manager.
  lfLook.lfHeight = -23;
  lfLook.lfWeight = FW_SEMIBOLD;
  lfLook.lfItalic = TRUE;
  lstrcpyA(lfLook.lfFaceName, "Courier New");
  CFont& font = CurrentPaintManager()->Font(CExtPaintManager::kFontNormal);
  // The CFont must give up its old handle before it can take a new one.
  font.DeleteObject();
  ASSERT_TRUE(font.CreateFontIndirect(&lfLook));
  {
    // A fresh manager has no cached font, so this one has to be built from the look's changed
    // font.
    CExtResourceManager rm;
    ASSERT_TRUE(rm.SetFontFaceName("Tahoma"));
    LOGFONTA lf;
    ASSERT_NE(0, ::GetObjectA(rm.GetDialogFont(), sizeof lf, &lf));
    EXPECT_EQ(-23, lf.lfHeight);
    EXPECT_EQ(FW_SEMIBOLD, lf.lfWeight);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_STREQ("Tahoma", lf.lfFaceName);
  }
  // Replaces the look whose font was altered, so that later tests start from an unchanged one.
  InstallPaintManager(new CExtPaintManagerXP);
}

// With the switch on a bitmap comes from the resource of the language (or
// the fallback), also when no module is named: the image asks the
// installed manager. The German bitmap has 8 bits, the English one 24.
TEST(ResourceManager, BitmapsComeInTheManagersLanguage) {
  // French stands for a language the bitmap does not exist in, so the 24-bit English one is
  // expected.
  const WORD kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);
  const struct {
    bool bCustom;
    WORD nLang;
    WORD nBits;
  } cases[] = {{true, kGerman, 8}, {true, kFrench, 24}, {true, kEnglish, 24}, {false, kGerman, 24}};
  for (const auto& c : cases) {
    CExtBitmap bitmap;
    CExtResourceManager rm(c.bCustom, c.nLang);
    ASSERT_TRUE(rm.LoadBitmap(bitmap, MAKEINTRESOURCEA(IDB_TEST_BITMAP))) << c.nLang;
    // (With the switch off the system loads it for the screen.)
    if (c.bCustom) {
      EXPECT_EQ(c.nBits, bitmap.GetBitsPerPixel()) << c.nLang;
    }
    // The holder gets its own manager with the same settings, because LoadBmpResource without a
    // module asks the installed one and not the local rm. The last row, German with the switch
    // off, must give 24 bits: the language is then ignored.
    InstallResourceManager(new CExtResourceManager(c.bCustom, c.nLang));
    ASSERT_TRUE(bitmap.LoadBmpResource(MAKEINTRESOURCEA(IDB_TEST_BITMAP))) << c.nLang;
    EXPECT_EQ(c.nBits, bitmap.GetBitsPerPixel()) << "no module, " << c.nLang << " custom " << c.bCustom;
    EXPECT_FALSE(bitmap.LoadBmpResource(MAKEINTRESOURCEA(999))) << c.nLang;
  }
  InstallResourceManager(nullptr);
}

TEST(ResourceManager, InstallingTheInstalledManagerChangesNothing) {
  auto* pManager = new CExtResourceManager(true, kGerman);
  InstallResourceManager(pManager);
  EXPECT_EQ(pManager, ResourceManagerFromHolder());
  // Installing the same pointer again must not delete the object it is about to keep. Reading the
  // language afterwards uses the object itself, not just its address.
  InstallResourceManager(pManager);
  EXPECT_EQ(pManager, ResourceManagerFromHolder());
  EXPECT_EQ(kGerman, ResourceManagerFromHolder()->GetLanguage());
  // Installing null drops the custom manager. The holder still returns a usable one, with the
  // switch off.
  InstallResourceManager(nullptr);
  EXPECT_FALSE(ResourceManagerFromHolder()->IsCustomLanguage());
  EXPECT_EQ(kEnglish, ResourceManagerFromHolder()->GetLanguage());
}

}  // namespace
