#pragma once

// The discount rules registry ("Regras de descontos"): a percentage off the fare with the
// conditions under which the sales apply it, its scope lists (connections, lines, categories,
// schedules, trips, stretches, utilisation bands, seats, agencies, employees), its frequencies of
// sale and trip dates with their periods and its situation history. A rule follows the rule life
// cycle (lifecycle/): it is edited while pending, "Confirmar" (F9) freezes it, "Voltar pendente"
// opens it again; "Clonar regra de desconto" makes a pending copy of any rule.

#include "uBaseAssDBMap.h"
#include "uListasRegra.h"

class Field;
class QAction;
class TCicloRegra;
class TKyDBCheckBox;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;
class TKywwDBNavigator;

class TFCadDesconto : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadDesconto(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The pages and option boxes as the current rule asks (its kind, e-commerce, seat discounts
    // and the two exclusive options).
    void HabilitarPaginas() override;
    // The life cycle's freeze.
    void VerificarAlterar() override;

    TCicloRegra* Ciclo() const { return FCiclo; }
    // The current rule's id (0 without one, or while it is being inserted).
    int RegraAtual() const;

    void navMestreLocalizarClick();
    void mniClonarRegraDescontoClick();
    // "Novo" of the schedules and "Nova" of the trips: the locator first, its choice appended as a
    // row, then the navigator's own insert.
    void navDescontoHorarioNovoClick();
    void navDescontoViagemNovaClick();
    // The search of the connections' ellipsis button (the other lists' are the engine's).
    void grdDescontoConexaoEditButtonClick();
    void edtAproveitamentoSeccionamento_CodigoButtonClick();

    // Master page.
    TKyDBEdit* edtDescricao = nullptr;
    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtPercentual = nullptr;
    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBEdit* edtSituacao = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBComboBox* cbxVendaEmAberto = nullptr;
    TKyDBComboBox* cbxTipoTarifa = nullptr;
    TKyDBEdit* edtMsgPassagem = nullptr;
    TKyDBCheckBox* chkExclusivoWEB = nullptr;
    TKyDBCheckBox* chkProgressivo = nullptr;
    TKyDBCheckBox* chkeVendaAntecipada = nullptr;
    TKyDBCheckBox* chkPermitirDescontoPoltrona = nullptr;
    TKyDBCheckBox* chkVendaCasada = nullptr;
    TKyDBEdit* edtExclusivoConexao = nullptr;
    TKyDBEdit* edtHoraVigenciaInicial = nullptr;
    TKyDBEdit* edtHoraVigenciaFinal = nullptr;
    QAction* mniClonarRegraDesconto = nullptr;

    // The scope lists, each a page with its navigator and grid: the connections and utilisation
    // bands the screen's own, the others the rule lists' engine's.
    using TLista = TListasRegra::TLista;
    TLista Conexao, Linha, Categoria, Horario, Viagem, Itinerario, Aproveitamento, Poltrona, Agencia, Funcionario;
    // The utilisation bands' section, in the panel below their grid.
    TKyZDataSet* dsDescontoAproveitamentoSeccionamento = nullptr;
    TKyDataSource* dtsDescontoAproveitamentoSeccionamento = nullptr;
    TKyDBComboEdit* edtAproveitamentoSeccionamento_Codigo = nullptr;

protected:
    void FormCreate() override;

private:
    // The lists' pages, their field tables and their checks.
    void CriarPaginasListas();
    void PrepararListas();
    TLista CriarLista(const char* Tabela, const char* Titulo, const char* Subtitulo, const char* Cabecalho = nullptr);
    TLista CriarListaRegra(const TDefLista& Def);
    // The rule's own checks before its row is posted.
    void VerificarSalvarMestre();
    // The choice of a new rule's kind ("Escolha um tipo"); false when it was cancelled.
    bool EscolherTipo();
    TCicloRegra* FCiclo = nullptr;
    TListasRegra* FListas = nullptr;
    int FExclusivoConexao = 0;

    TKyEventos FEventos; // the last member
};

// Opens the registry, or brings the open one forward.
TFCadDesconto* ExibirCadDesconto();
// A registry of its own filtered on Filtro ("Desconto.Id = 7"), shown modally when the filter yields
// a rule, and freed afterwards.
void ExibirCadDescontoModal(const QString& Filtro);
