// Resource ids of Orvo5AFRAX.dll.
#pragma once

#define IDS_PROJNAME 100
#define IDR_ORVO5AFRAX 101
#define IDB_AFRAX 102
#define IDR_AFRAX 103
