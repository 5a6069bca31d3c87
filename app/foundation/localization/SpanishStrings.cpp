/*
 * Holds the Spanish interface texts, chosen for any system locale starting with "es", such as
 * "es-MX".
 */
#include "app/foundation/localization/AppStringTables.h"

namespace tavrinox::localization {

namespace {

// Only these twelve keys have Spanish wording; AppStrings::text takes the others from English. A
// translation may move %@ within its sentence but must keep it.
constexpr AppStringEntry kTable[] = {
    {AppStringKey::ready, "Listo"},
    {AppStringKey::region, "Captura de área"},
    {AppStringKey::window, "Captura de ventana"},
    {AppStringKey::fullDisplay, "Pantalla completa"},
    {AppStringKey::scrolling, "Captura larga"},
    {AppStringKey::quit, "Salir de Tavrinox"},
    {AppStringKey::colorPicker, "Selector de color"},
    {AppStringKey::followSystem, "Seguir el sistema"},
    {AppStringKey::openMainWindow, "Abrir ventana principal"},
    {AppStringKey::openRecentCapture, "Abrir captura reciente"},
    {AppStringKey::hotkeyProbeFailed, "No se puede registrar el atajo (error %@). Elige otra combinación."},
    {AppStringKey::notChecked, "Sin comprobar"},
};

} // namespace

// The span points at the static array, so it stays valid without a copy.
std::span<const AppStringEntry> spanishTable() { return kTable; }

} // namespace tavrinox::localization
