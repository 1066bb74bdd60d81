/*
 * Keeps the page factories and two callbacks in function-local statics, which hooks and setters
 * fill and the window reads. Each static is created on its first call, so a hook may register
 * while globals are still being initialised, in whatever order that happens.
 */
#include "projects/window/ProFrame.h"
#include <map>

namespace {
std::map<int, ProFrameFactory>& fabriken()
{
    static std::map<int, ProFrameFactory> f;
    return f;
}
ProFrames::StatusFreigabe& freigabe()
{
    static ProFrames::StatusFreigabe f;
    return f;
}
ProFrames::AdressWahl& adressWahl()
{
    static ProFrames::AdressWahl f;
    return f;
}
}

ProFrameHook::ProFrameHook(int seite, ProFrameFactory factory) { ProFrames::Registriere(seite, std::move(factory)); }

namespace ProFrames {
ProFrameFactory Factory(int seite)
{
    auto it = fabriken().find(seite);
    // Uses find because operator[] would store an empty factory for an unregistered page.
    return it == fabriken().end() ? ProFrameFactory() : it->second;
}
void Registriere(int seite, ProFrameFactory factory) { fabriken()[seite] = std::move(factory); }
void SetStatusFreigabe(StatusFreigabe f) { freigabe() = std::move(f); }
const StatusFreigabe& Freigabe() { return freigabe(); }
void SetRechAdressWahl(AdressWahl f) { adressWahl() = std::move(f); }
const AdressWahl& RechAdressWahl() { return adressWahl(); }
}
