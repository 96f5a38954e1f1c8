#pragma once

// The form of every per-schedule statement: "Parâmetros" with the common controls, "Grupo de
// linhas" (the line list by line group), the statement's own pages, and "Demonstrativo", the
// schedule grid over the trip grid with "Detalhes das viagem". The seams a statement fills:
//   - its constructor adds its rows to pagMestre (MontarProprios, after the common ones), builds
//     its own pages, then calls MontarDemo (which appends pagDemo last);
//   - ValidarParametros: the common checks (VerificarComuns) with its own period rule
//     (ExigirAnteriorHoje) and its own checks;
//   - ProcessarDemonstrativo: its query and measures on the engine (Demo), from Parametros();
//   - HabilitarControles: its own enabling rules after the common ones;
//   - the line picker's variant (TVarianteGrupoLinha) given to this constructor;
//   - ListasLimpasAoVoltar: which target pages empty the lists (by default every page but the
//     result; a statement may keep them but on the parameters page).
//   - a statement whose parameters page is its own (TFormaDemoHorario::MestreProprio) builds
//     pagMestre from the common controls and its own, then calls LigarComuns (which wires the
//     common controls and appends the line page), and builds its other pages around those;
//   - Calcular: the computation under the wait window, on entering the result page (forward) and
//     on "Atualizar" (the navigator above the schedule grid, TOpcoesDemo::NavegadorHorario).
// The engine (DemoPorHorario.h) holds the logic; the form only reads its controls and shows.

#include "DemoPorHorario.h"
#include "KyEventos.h"
#include "uPaginaGrupoLinha.h"
#include "uBaseAssMap.h"

#include <functional>

class QLabel;
class TKyLabel;
class TKyCheckBox;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyGridComandos;
class TKywwDBNavigator;
class TKywwNavButton;
struct TKyLayoutRow;

struct TFormaDemoHorario {
    // The parameters page is the statement's own (LigarComuns after it).
    bool MestreProprio = false;
};

// The result page's extras.
struct TOpcoesDemo {
    // The navigator above the schedule grid, with "Atualizar".
    bool NavegadorHorario = false;
    // Adds the statement's trip buttons before "Detalhes".
    std::function<void()> BotoesViagem = {};
};

class TFBaseDemoHorario : public TFBaseAssMap {
    Q_OBJECT
public:
    // The variant of the line picker: the single line, the schedule list.
    explicit TFBaseDemoHorario(QWidget* AOwner = nullptr, TVarianteGrupoLinha Variante = {},
                               TFormaDemoHorario Forma = {});
    ~TFBaseDemoHorario() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKyEdit* edtViagem_DataSaidaInicial = nullptr;
    TKyEdit* edtViagem_DataSaidaFinal = nullptr;
    TKyEdit* edtViagem_HoraSaida = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyComboBox* cbxLinha_Tipo = nullptr;
    TKyCheckBox* chkViagemNormal = nullptr;
    TKyCheckBox* chkViagemExtra = nullptr;
    TKyCheckBox* chkViagemDeslocamento = nullptr;
    TKyCheckBox* chkViagemDireta = nullptr;
    TKyCheckBox* chkViagemIntermediaria = nullptr;

    // The line picker, its page and its list.
    TPaginaGrupoLinha* Linhas = nullptr;
    WizardPage* pagGrupoLinha = nullptr;
    TKyClientDataSet* cdsGrupoLinha = nullptr;

    WizardPage* pagDemo = nullptr;
    TKyClientDataSet* cdsHorario = nullptr;
    TKyClientDataSet* cdsViagem = nullptr;
    TKywwDBNavigator* navHorario = nullptr;
    TKywwNavButton* navHorarioAtualizar = nullptr;
    TKyDBGrid* grdHorario = nullptr;
    TKyGridComandos* popHorario = nullptr;
    QLabel* lblViagens = nullptr;
    TKywwDBNavigator* navViagem = nullptr;
    TKywwNavButton* navViagemDetalhes = nullptr;
    TKyDBGrid* grdViagem = nullptr;
    TKyGridComandos* popViagem = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    virtual void Preparar();
    virtual void HabilitarControles();
    void LimparEmpresaPoderConcedente();
    // Only while the parameters page is current.
    virtual void ValidarParametros();
    virtual void ProcessarDemonstrativo() = 0;
    // ProcessarDemonstrativo under the wait window, then the enabling rules.
    virtual void Calcular();
    // The trip grid following the current row of the upper grid (a statement of another grain
    // links its own way).
    virtual void cdsHorarioAfterScroll();
    void navViagemDetalhesClick();

    // The common parameters as the page holds them (the chosen lines included).
    TParametrosDemoHorario ParametrosComuns() const;
    TDemoPorHorario& Demo() { return *FDemo; }

protected:
    // The common checks in their order, the last one (ending before the server's today) only when
    // asked.
    void VerificarComuns(bool ExigirAnteriorHoje);
    // Whether the statement's period ends yesterday at the latest, so that the page opens on
    // yesterday rather than today.
    virtual bool PeriodoAteOntem() const { return true; }
    // The statement's rows after the common ones, in the parameters page.
    void MontarProprios(const std::vector<TKyLayoutRow>& Linhas);
    // Appends "Demonstrativo" with its subtitle.
    void MontarDemo(const char* Subtitulo, const TOpcoesDemo& Opcoes = {});
    // The common controls' handlers, and the line page appended (MestreProprio: after the
    // statement's parameters page).
    void LigarComuns(TVarianteGrupoLinha Variante);
    // Asked on the way to the results when no line is chosen; false stays.
    virtual bool ConfirmarTodasLinhas();
    virtual bool ListasLimpasAoVoltar(WizardPage* Destino) const;
    virtual void LimparListas();

    std::unique_ptr<TDemoPorHorario> FDemo;
    TKyDataSource* dtsHorario = nullptr;
    TKyDataSource* dtsViagem = nullptr;
    QWidget* FProprios = nullptr;
    TKyEventos FEventos;
};
