// Result codes of the graphics and input devices: the 32-bit values of the Direct3D 8 / D3DX 8 /
// DirectDraw / DirectInput 8 family (and the COM ones they share), so that engine code can log, compare
// and throw them unchanged, and resultName, which gives a code's name the way the DirectX error-name
// lookup did.
#pragma once
#include <cstdint>

namespace plat {

using Result = uint32_t;

constexpr bool failed(Result r) { return (r & 0x80000000u) != 0; }
constexpr bool succeeded(Result r) { return !failed(r); }

// Generic COM results.
constexpr Result S_OK = 0x00000000u;
constexpr Result S_FALSE = 0x00000001u;
constexpr Result E_NOTIMPL = 0x80004001u;
constexpr Result E_NOINTERFACE = 0x80004002u;
constexpr Result E_POINTER = 0x80004003u;
constexpr Result E_ABORT = 0x80004004u;
constexpr Result E_FAIL = 0x80004005u;
constexpr Result E_UNEXPECTED = 0x8000FFFFu;
constexpr Result E_ACCESSDENIED = 0x80070005u;
constexpr Result E_HANDLE = 0x80070006u;
constexpr Result E_OUTOFMEMORY = 0x8007000Eu;
constexpr Result E_INVALIDARG = 0x80070057u;

// Direct3D 8 (facility 0x876).
constexpr Result D3D_OK = S_OK;
constexpr Result D3DERR_OUTOFVIDEOMEMORY = 0x8876017Cu;
constexpr Result D3DERR_WRONGTEXTUREFORMAT = 0x88760818u;
constexpr Result D3DERR_UNSUPPORTEDCOLOROPERATION = 0x88760819u;
constexpr Result D3DERR_UNSUPPORTEDCOLORARG = 0x8876081Au;
constexpr Result D3DERR_UNSUPPORTEDALPHAOPERATION = 0x8876081Bu;
constexpr Result D3DERR_UNSUPPORTEDALPHAARG = 0x8876081Cu;
constexpr Result D3DERR_TOOMANYOPERATIONS = 0x8876081Du;
constexpr Result D3DERR_CONFLICTINGTEXTUREFILTER = 0x8876081Eu;
constexpr Result D3DERR_UNSUPPORTEDFACTORVALUE = 0x8876081Fu;
constexpr Result D3DERR_CONFLICTINGRENDERSTATE = 0x88760821u;
constexpr Result D3DERR_UNSUPPORTEDTEXTUREFILTER = 0x88760822u;
constexpr Result D3DERR_CONFLICTINGTEXTUREPALETTE = 0x88760826u;
constexpr Result D3DERR_DRIVERINTERNALERROR = 0x88760827u;
constexpr Result D3DERR_NOTFOUND = 0x88760866u;
constexpr Result D3DERR_MOREDATA = 0x88760867u;
constexpr Result D3DERR_DEVICELOST = 0x88760868u;
constexpr Result D3DERR_DEVICENOTRESET = 0x88760869u;
constexpr Result D3DERR_NOTAVAILABLE = 0x8876086Au;
constexpr Result D3DERR_INVALIDDEVICE = 0x8876086Bu;
constexpr Result D3DERR_INVALIDCALL = 0x8876086Cu;
constexpr Result D3DERR_DRIVERINVALIDCALL = 0x8876086Du;

// D3DX 8.
constexpr Result D3DXERR_CANNOTMODIFYINDEXBUFFER = 0x88760B54u;
constexpr Result D3DXERR_INVALIDMESH = 0x88760B55u;
constexpr Result D3DXERR_CANNOTATTRSORT = 0x88760B56u;
constexpr Result D3DXERR_SKINNINGNOTSUPPORTED = 0x88760B57u;
constexpr Result D3DXERR_TOOMANYINFLUENCES = 0x88760B58u;
constexpr Result D3DXERR_INVALIDDATA = 0x88760B59u;
constexpr Result D3DXERR_LOADEDMESHASNODATA = 0x88760B5Au;

// DirectDraw 7 (only those a video-memory query can meet; the generic ones above cover the rest).
constexpr Result DDERR_INVALIDOBJECT = 0x88760082u;
constexpr Result DDERR_SURFACELOST = 0x887601C2u;
constexpr Result DDERR_NODIRECTDRAWHW = 0x88760237u;
constexpr Result DDERR_WRONGMODE = 0x8876024Bu;

// DirectInput 8 device results (the Win32 facility): a read after the window lost the input focus, and
// reads of a device that is not acquired. Acquiring without the input focus answers E_ACCESSDENIED.
constexpr Result DIERR_NOTACQUIRED = 0x8007000Cu;
constexpr Result DIERR_INPUTLOST = 0x8007001Eu;

// The name of a result code ("D3DERR_DEVICELOST", "E_OUTOFMEMORY", "S_OK", ...); "Unknown" for a code
// that is not in the table. Never null.
const char* resultName(Result r);

}  // namespace plat
