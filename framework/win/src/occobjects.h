// The COM faces of the OLE control container and its sites. Each is
// reference counted on its own and forgets its framework object when that
// goes, so that a control holding on to a reference never reaches freed
// memory.
#pragma once

#include <ole2.h>

class COleControlContainer;
class COleControlSite;

namespace orvo_afx {

class SiteObject;
class ContainerObject;

SiteObject* NewSiteObject(COleControlSite* pSite);
void DisconnectSiteObject(SiteObject* pObject);  // and releases it
IOleClientSite* ClientSiteOf(SiteObject* pObject);

ContainerObject* NewContainerObject(COleControlContainer* pContainer);
void DisconnectContainerObject(ContainerObject* pObject);  // and releases it
IOleInPlaceFrame* InPlaceFrameOf(ContainerObject* pObject);
IOleContainer* OleContainerOf(ContainerObject* pObject);

}  // namespace orvo_afx
