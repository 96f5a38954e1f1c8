#pragma once

// The program's main menu: every top-level menu, submenu and item, each item named after its
// rights key and running its command. A command that opens a screen calls the opener registered
// under its name (uAbridores.h), so each subsystem only registers its openers; the menu's own
// commands reach screens of other subsystems through the interfaces below (uServicos.h). An item
// whose target is not in the program is hidden and disabled whatever the rights.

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
    // The item's caption read when the menu is fitted to the rights (none: the path's last one).
    QString (*legenda)() = nullptr;
};

struct TMenuTopo {
    const char* nome;
    const char* caption;
};

// "Tarifa dinâmica - " and the outside dynamic-pricing provider's name (the parameter
// "NomeProvedorTarifaDinamica", none when it is not configured): the pricing item's caption and its
// registry's title.
QString TituloTarifaDinamica();

// The menu tree, in menu order.
const std::vector<TMenuTopo>& MenusTopo();
const std::vector<TItemMenuPrincipal>& ItensMenuPrincipal();
const std::vector<TItemMenuPrincipal>& ItensMenuEncomendas();

// ---- What the menu's own commands call in screens of higher subsystems; each subsystem
// registers its implementation at start (TServico<...>::Registrar).

// The trips of the last ten days whose entry at an agency (:Seccionamento_Id) is overdue, with the
// columns the pending window copies; with SemPendenciaAnterior only those whose earlier stops that
// require the entry all have theirs (the form of another agency chosen in the window).
QString SqlCarroTransitoPendente(bool SemPendenciaAnterior);

// The pending vehicle-in-transit window of the operations reports.
class ICarroTransitoPendente {
public:
    virtual ~ICarroTransitoPendente() = default;
    // The pending entries of the open query (also when it has no rows); the window keeps a copy.
    virtual void ExibirCarroTransitoPendente(DataSet& Pendentes) = 0;
};

// The agency a BP-e contingency attendance is for.
struct TAtendimentoContingencia {
    QString Agencia_Codigo;
};

// The sale in BP-e contingency at the agency: the ticket confirmation in its contingency kind,
// normal service, no ALP line and no chosen departure.
class IVendaContingencia {
public:
    virtual ~IVendaContingencia() = default;
    virtual void AbrirConfirmarPassagem(const TAtendimentoContingencia& Atendimento) = 0;
};

// The ALP attendance in BP-e contingency at the agency.
class IAtendimentoAlpContingencia {
public:
    virtual ~IAtendimentoAlpContingencia() = default;
    virtual void ExibirAtendimentoAlpBPeContingencia(const TAtendimentoContingencia& Atendimento) = 0;
};

// Whether the logged-in user's employee is on the personal-data audit access list, the only
// users the log report opens for.
class IAcessoAuditoriaLGPD {
public:
    virtual ~IAcessoAuditoriaLGPD() = default;
    virtual bool PossuiAcessoAuditoriaLGPD() = 0;
};

// An HTML page in the report viewer.
struct TRelatorioHtml {
    QString Titulo;
    QString Subtitulo;
    QString Html;
};

class IRelatorioHtml {
public:
    virtual ~IRelatorioHtml() = default;
    virtual void ExecutarRelatorioHtmlDlg(const TRelatorioHtml& Relatorio) = 0;
};

// The commands of the menu's own, named by the command of their items (kind Especial): whether
// the command can run here (none: always) and what it does.
struct TComandoEspecial {
    const char* nome;
    std::function<bool()> disponivel;
    std::function<void(TFPrincipal&)> executar;
};
const std::vector<TComandoEspecial>& ComandosEspeciais();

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
