/*
 * Runs the program's DDE service through DDEML. Register starts an instance, makes the service,
 * topic and item names and registers the service; Release ends the conversation, unregisters the
 * service, frees the names and ends the instance. The library's callback reaches the one
 * registered server through a file-level pointer and hands every transaction to Answer. Answer
 * accepts connections to the service, keeps the last confirmed conversation, answers text requests
 * with RequestAnswer's block and turns a poke into a slot for the host. A poke runs inside a guard
 * that stands the host window for a failure, and the host only queues the lookup.
 */
#include "dde_server.h"

#include <dde.h>

#include "lexora/rules/dde_poke.h"
#include "winlib/exception_barrier.h"

namespace lexora {

namespace {

// DDE calls back without saying for which instance: the one registered server
// of this program.
DdeServer* registered = nullptr;

// Returns no data while no server is registered, for example for a transaction that arrives after
// Release has cleared the pointer.
HDDEDATA CALLBACK DDECallback(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                              ULONG_PTR, ULONG_PTR) {
    if (!registered) return nullptr;
    return registered->Answer(type, format, conversation, hsz1, hsz2, data);
}

}  // namespace

DdeServer::~DdeServer() { Release(); }

// A second call on a registered server returns true at once. Any failure after DdeInitializeA goes
// through Release, which frees the names already made and ends the instance, so false leaves no
// instance behind.
bool DdeServer::Register() {
    if (instance_) return true;
    DWORD instance = 0;
    if (::DdeInitializeA(&instance, DDECallback, 0, 0) != DMLERR_NO_ERROR) return false;
    instance_ = instance;
    registered = this;
    service_ = ::DdeCreateStringHandleA(instance_, kDdeService, CP_WINANSI);
    topic_ = ::DdeCreateStringHandleA(instance_, kDdeTopic, CP_WINANSI);
    item_ = ::DdeCreateStringHandleA(instance_, kDdeItem, CP_WINANSI);
    if (!service_ || !topic_ || !item_ || !::DdeNameService(instance_, service_, nullptr, DNS_REGISTER)) {
        Release();
        return false;
    }
    return true;
}

void DdeServer::Release() {
    if (!instance_) return;
    if (conversation_) ::DdeDisconnect(conversation_);
    conversation_ = nullptr;
    // Only the service name is unregistered; topic and item are freed below but were never
    // registered as services.
    if (service_) ::DdeNameService(instance_, service_, nullptr, DNS_UNREGISTER);
    for (HSZ* name : {&service_, &topic_, &item_}) {
        if (*name) ::DdeFreeStringHandle(instance_, *name);
        *name = nullptr;
    }
    ::DdeUninitialize(instance_);
    // Zero means not registered; Registered and the guards at the top of Register and Release read
    // it.
    instance_ = 0;
    // Cleared only when it points here, so releasing a server that never registered leaves another
    // server's callback route in place.
    if (registered == this) registered = nullptr;
}

HDDEDATA DdeServer::Answer(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2, HDDEDATA data) {
    switch (type) {
    // The 1 or 0 from the comparison becomes the handle value that accepts or refuses the
    // connection; the topic in hsz1 is not looked at here, and Poke checks it instead.
    case XTYP_CONNECT:
        // Any topic of our service.
        return reinterpret_cast<HDDEDATA>(static_cast<INT_PTR>(::DdeCmpStringHandles(hsz2, service_) == 0));
    // Only the last confirmed conversation is kept; an earlier one is forgotten, and Release
    // disconnects only this one.
    case XTYP_CONNECT_CONFIRM:
        conversation_ = conversation;
        return nullptr;
    case XTYP_DISCONNECT:
        if (conversation == conversation_) conversation_ = nullptr;
        return nullptr;
    case XTYP_REQUEST:
        return Request(format);
    case XTYP_POKE: {
        HWND window = host_ ? host_->HostWindow() : nullptr;
        // Poke's result, a flags value carried through LRESULT, comes back unchanged as the
        // callback's handle.
        LRESULT result = wl::CallGuarded(window, WM_DDE_POKE, [&] {
            return reinterpret_cast<LRESULT>(Poke(hsz1, data));
        });
        return reinterpret_cast<HDDEDATA>(result);
    }
    default:
        return nullptr;
    }
}

HDDEDATA DdeServer::Request(UINT format) {
    // The answer is 8-bit text; other formats are not offered.
    if (format != CF_TEXT) return nullptr;
    auto block = RequestAnswer();
    return ::DdeCreateDataHandle(instance_, reinterpret_cast<BYTE*>(block.data()), static_cast<DWORD>(block.size()),
                                 0, item_, CF_TEXT, 0);
}

// Checks run in order: topic, then host, then bytes. A wrong topic gives DDE_FNOTPROCESSED, and a
// missing or refusing host gives DDE_FBUSY. The data is copied into a zero-filled buffer of
// kPokeBufferSize bytes, and a null data handle counts as zero bytes. PokedSlot turns the bytes
// into a slot, or a negative value, which is refused.
HDDEDATA DdeServer::Poke(HSZ topic, HDDEDATA data) {
    auto flags = [](UINT f) { return reinterpret_cast<HDDEDATA>(static_cast<UINT_PTR>(f)); };
    if (::DdeCmpStringHandles(topic, topic_) != 0) return flags(DDE_FNOTPROCESSED);
    if (!host_ || host_->PokesRefused()) return flags(DDE_FBUSY);
    unsigned char bytes[kPokeBufferSize] = {};
    const DWORD size = data ? ::DdeGetData(data, bytes, sizeof bytes, 0) : 0;
    const int slot = PokedSlot(bytes, size);
    if (slot < 0) return flags(DDE_FNOTPROCESSED);
    // Only queued here: the lookup runs after this acknowledgement has gone back to the client.
    host_->TranslateClipboardWordLater(slot);
    return flags(DDE_FACK);
}

}  // namespace lexora
