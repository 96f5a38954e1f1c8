#pragma once

// The program's start-up, after the application object exists: the Portuguese texts, the title,
// the data module with its connections and update check, then the main window and the loop.

#include <functional>

class QWidget;
class TDM;

// The window the program runs while it is open; the main window's unit registers its creator.
// Without one the program ends once the data module is up.
using TCriarJanelaPrincipal = std::function<QWidget*()>;
void RegistrarJanelaPrincipal(TCriarJanelaPrincipal criar);

// How the start-up meets the screens around it; the program's entry leaves the defaults
// (message boxes, the profile chooser, the database settings dialog), tests answer instead.
struct TInicioPrograma {
    // Called with the data module before it connects, so a caller may set its hooks.
    std::function<void(TDM&)> PrepararDataModule;
};

inline constexpr const char* TituloAplicacao = "Tramela ZoriDiruvi v2.0";

// Runs the start-up in its order and then the event loop while the main window lives; the
// process's exit code. Cancel in the database settings ends it before any main window exists.
int ExecutarPrograma(const TInicioPrograma& inicio = {});

// True once the start-up was asked to end the program (Cancel in the settings, a refused update).
bool ProgramaTerminando();
