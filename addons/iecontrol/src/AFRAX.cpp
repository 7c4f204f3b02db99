#include "AFRAX.h"

#include "ProgramLauncher.h"

OBJECT_ENTRY_AUTO(CLSID_AFRAX, CAFRAX)

STDMETHODIMP CAFRAX::InterfaceSupportsErrorInfo(REFIID riid) {
  return InlineIsEqualGUID(riid, IID_IAFRAX) ? S_OK : S_FALSE;
}

STDMETHODIMP CAFRAX::Download(BSTR peer, BSTR path) {
  // A null BSTR is an empty text. The launcher refuses what the program's
  // ANSI command line cannot carry; the page sees success either way.
  orvo::addons::ProgramLauncher().LaunchWide(peer, peer ? SysStringLen(peer) : 0, path,
                                             path ? SysStringLen(path) : 0);
  return S_OK;
}

HRESULT CAFRAX::OnDraw(ATL_DRAWINFO& di) {
  const RECTL& b = *di.prcBounds;
  RECT rc = {b.left, b.top, b.right, b.bottom};
  HRGN clip = CreateRectRgnIndirect(&rc);
  SelectClipRgn(di.hdcDraw, clip);
  Rectangle(di.hdcDraw, rc.left, rc.top, rc.right, rc.bottom);
  SetTextAlign(di.hdcDraw, TA_CENTER | TA_BASELINE);
  static const char kText[] = "ATL 8.0 : AFRAX";
  TextOutA(di.hdcDraw, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, kText,
           static_cast<int>(sizeof kText - 1));
  SelectClipRgn(di.hdcDraw, nullptr);
  if (clip) DeleteObject(clip);
  return S_OK;
}
