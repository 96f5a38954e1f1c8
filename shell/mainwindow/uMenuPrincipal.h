#pragma once

// The program's main menu: every top-level menu, submenu and item, each item named after its
// rights key and running its command. A command that opens a screen calls the opener registered
// under its name (uAbridores.h), so each subsystem only registers its openers; an item whose
// screen is not in the program is hidden and disabled whatever the rights.

#include <QString>

#include <functional>
#include <vector>

class QMenu;
class TFPrincipal;
class DataSet;

enum class TTipoComando {
    Abridor,    // calls the opener of that name
    Componente, // the user-control component answers its click; it registers the opener of the
                // item's window under the item's name once that window exists
    Especial,   // a command of the menu's own, below
    Nenhum,     // does nothing
};

struct TItemMenuPrincipal {
    const char* topo;    // the top-level menu's name
    const char* caminho; // captions below it, " › " between levels
    const char* nome;    // the item's name, its rights key
    TTipoComando tipo;
    const char* comando; // the opener's name
};

struct TMenuTopo {
    const char* nome;
    const char* caption;
};

// The menu tree, in menu order.
const std::vector<TMenuTopo>& MenusTopo();
const std::vector<TItemMenuPrincipal>& ItensMenuPrincipal();
const std::vector<TItemMenuPrincipal>& ItensMenuEncomendas();

// What some commands need of screens of other subsystems beyond a plain opener.
struct TServicosMenu {
    // The pending vehicle-in-transit entries of the open query (also when it has no rows).
    std::function<void(DataSet& Pendentes)> ExibirCarroTransitoPendente;
    // The ticket confirmation of a contingency BP-e sale at the agency, and the ALP attendance.
    std::function<void(const QString& Agencia_Codigo)> AbrirConfirmarPassagemBPeContingencia;
    std::function<void(const QString& Agencia_Codigo)> ExibirAtendimentoAlpBPeContingencia;
    // An HTML page in the report viewer.
    std::function<void(const QString& Titulo, const QString& Subtitulo, const QString& Html)> ExecutarRelatorioHtmlDlg;
};
TServicosMenu& ServicosMenu();

// Builds the menu strip of the window (the express-parcel menu apart, see MontarMenuEncomendas).
void MontarMenuPrincipal(TFPrincipal& Janela);
QMenu* MontarMenuEncomendas(TFPrincipal& Janela);
// After the rights: items whose command cannot run here are hidden and disabled; a submenu is
// shown when at least one of its items is, and no separator stands first, last or next to
// another.
void AjustarMenuPrincipal(TFPrincipal& Janela);
// Registers the menu with the main window.
void RegistrarMenuPadrao();

// The page of the version history ("<#Conteudo>" filled with the published versions' texts).
QString MontarHistoricoVersoes();
