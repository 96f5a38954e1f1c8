#pragma once

// Lines: the master with its company, authority, ends and ICMS state, its prefixes per vehicle
// type (a change of prefix asks the user's password and is logged with the prefix row), the chain
// of route stretches written as a whole with the regeneration of the line's kilometres and times,
// its vias, state lines and itineraries with their kilometres per floor and fare add-ons, its toll
// points with their plazas, resources, special itineraries and simultaneous-use lines; the master's
// menu queries, prints, regenerates the kilometres and times and clones the line, and a line is
// deleted with its dependent rows in one transaction. The menu opens it empty; other screens open it on one line:
//   TFBaseAssDB::ClassExibir<TFCadLinha>(QStringLiteral("Linha.Id = ") + QString::number(id));

#include "uBaseAssDBMap.h"

#include <QDateTime>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class TextJob;
struct TSeccionamento;
class TKyClientDataSet;
class TKyDBEdit;
class TKyDBComboEdit;
class TKyDBGrid;
class TKyGroupBox;
class TKyZReadOnlyQuery;
class QMenu;
class QTabWidget;

class TFCadLinha : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadLinha(QWidget* AOwner = nullptr);
    ~TFCadLinha() override;

    void Preparar() override;
    void HabilitarPaginas() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;
    void dtsMestreStateChange() override;
    // The base's save question, then the one of an unsaved stretch list (Cancel keeps the form).
    void FormCloseQuery(bool& CanClose) override;

    // The current line's id (0 without one).
    int Linha_Id() const;
    int PoderConcedente_Id() const;

    // ---- Master and prefixes.
    WizardPage* pagPrefixo = nullptr;
    TKyDBEdit* edtCodigo = nullptr;
    TKyDBComboEdit* edtUF_ICMS_Sigla = nullptr;
    TKyGroupBox* grpICMS = nullptr;
    TKyGroupBox* grpSistemaMonitora = nullptr;
    TKyZDataSet* dsPrefixo = nullptr;
    TKyDataSource* dtsPrefixo = nullptr;
    TKyDBGrid* grdPrefixo = nullptr;
    QString pPrefixoAnt;
    QString pPrefixoANTTAnt;

    // Refuses a change of authority while the line has prefixes.
    void VerificarAlterarPoderConcedente();

    // ---- Route stretches.
    WizardPage* pagLinhaRota = nullptr;
    TKyZDataSet* dsLinhaRota = nullptr;
    TKyClientDataSet* cdsLinhaRota = nullptr;
    TKyDataSource* dtsLinhaRota = nullptr;
    TKyDBGrid* grdLinhaRota = nullptr;
    TKywwNavButton* navLinhaRotaNova = nullptr;
    TKywwNavButton* navLinhaRotaExcluir = nullptr;
    TKywwNavButton* navLinhaRotaSalvar = nullptr;
    TKywwNavButton* navLinhaRotaCancelar = nullptr;
    TKywwNavButton* navLinhaRotaAtualizar = nullptr;
    TKywwNavButton* navLinhaRotaTrecho = nullptr;

    void CarregarLinhaRota();
    void LimparLinhaRota();
    void NovaLinhaRota();
    void ExcluirLinhaRota();
    void SalvarLinhaRota();
    // Yes saves, No goes on, Cancel raises the silent abort; only with unsaved changes.
    void VerificarSalvarLinhaRota();
    void ExibirTrechoLinhaRota();
    bool LinhaRotaAlterada() const;

    // ---- Vias and state lines.
    WizardPage* pagVia = nullptr;
    TKyZDataSet* dsVia = nullptr;
    TKyDataSource* dtsVia = nullptr;
    WizardPage* pagEstadual = nullptr;
    TKyZDataSet* dsEstadual = nullptr;
    TKyDataSource* dtsEstadual = nullptr;

    // ---- Itineraries.
    WizardPage* pagItinerario = nullptr;
    TKyZDataSet* dsItinerario = nullptr;
    TKyDataSource* dtsItinerario = nullptr;
    TKyZDataSet* dsKmPiso = nullptr;
    TKyDataSource* dtsKmPiso = nullptr;
    TKyZDataSet* dsAdicional = nullptr;
    TKyDataSource* dtsAdicional = nullptr;
    TKyZReadOnlyQuery* qryVigenciaTarifa = nullptr;
    TKyDBGrid* grdItinerario = nullptr;
    TKyDBGrid* grdKmPiso = nullptr;
    TKyDBGrid* grdAdicional = nullptr;
    QTabWidget* tabDetalhes = nullptr;

    bool AtualizandoItinerario() const { return FAtualizandoItinerario; }
    // Back to False re-opens the details for the current itinerary.
    void setAtualizandoItinerario(bool Valor);
    // The missing-stretch check, then the itinerary chooser.
    void AlterarItinerarios();
    void LimparItinerarios();
    void AdicionarKmPiso();
    void CopiarAdicionais();
    // The manual fares of the itinerary about to be deleted, when the user may and says so.
    void ExcluirTarifaManual(int ItinerarioLinha_Id);

    // ---- Toll points and their plazas.
    WizardPage* pagPracaPedagio = nullptr;
    TKyZDataSet* dsPracaPedagio = nullptr;
    TKyDataSource* dtsPracaPedagio = nullptr;
    TKyZDataSet* dsPracaPedagioItem = nullptr;
    TKyDataSource* dtsPracaPedagioItem = nullptr;
    TKyDBGrid* grdPracaPedagioSecc = nullptr;
    TKyDBGrid* grdPracaPedagio = nullptr;

    bool AtualizandoPracaPedagio() const { return FAtualizandoPracaPedagio; }
    // Back to False re-opens the plazas of the current toll point.
    void setAtualizandoPracaPedagio(bool Valor);
    // The toll-point chooser, then the toll points read again.
    void AlterarPracasPedagio();

    // ---- Resources.
    WizardPage* pagRecurso = nullptr;
    TKyZDataSet* dsRecurso = nullptr;
    TKyDataSource* dtsRecurso = nullptr;
    TKyDBGrid* cxGridRecurso = nullptr;
    QMenu* popRecurso = nullptr;
    QAction* mniExportarRecurso = nullptr;
    TKywwNavButton* navRecursoAtivar = nullptr;
    TKywwNavButton* navRecursoDesativar = nullptr;
    TKywwNavButton* navRecursoTipoTarifa = nullptr;

    // "Ativar todos" / "Desativar todos": after the password, every resource of the line.
    void AtivarRecursos(bool Ativo);
    // "Tipo tarifa todos": the fare type chosen, then the password.
    void TipoTarifaRecursos();
    void ExportarRecursos();

    // ---- Special itineraries (only with their right).
    WizardPage* pagItinerarioEspecial = nullptr;
    TKyZDataSet* cdsItinerarioEspecial = nullptr;
    TKyDataSource* dtsItinerarioEspecial = nullptr;
    TKyDBGrid* grdItinerarioEspecial = nullptr;

    // ---- Simultaneous use.
    WizardPage* pagAproveitamentoSimultaneo = nullptr;
    TKyZDataSet* dsAproveitamento = nullptr;
    TKyDataSource* dtsAproveitamento = nullptr;
    TKyDBGrid* grdAproveitamento = nullptr;

    // ---- The master's menu and the deletion of a line.
    QMenu* mniCons = nullptr;
    QAction* mniConsKmSecc = nullptr;
    QMenu* mniRel = nullptr;
    QAction* mniRelKmTrechoLinha = nullptr;
    QAction* mniLinhaImprimir = nullptr;
    QAction* mniProcessarKmTempo = nullptr;
    QAction* mniClonarLinha = nullptr;

    void mniConsKmSeccClick();
    void mniRelKmTrechoLinhaClick();
    void mniLinhaImprimirClick();
    void mniProcessarKmTempoClick();
    void mniClonarLinhaClick();
    // Every dependent row goes inside the line's own delete transaction.
    void dsMestreBeforeDelete();
    // Asks this line or all lines, then regenerates their kilometres and times in one transaction.
    void ProcessarKmTempo(int Id);
    // The operational scheme of the current line as printed at that moment (80 columns).
    void MontarImpressao(TextJob& Job, const QDateTime& Agora);

protected:
    void FormCreate() override;

private:
    void construirPaginasItinerario();
    void construirPaginaPracaPedagio();
    void construirPaginasExtras();
    void construirMenuLinha();
    void prepararExtras();
    // A dataset of the line's rows: its parameter Linha_Id, an appended row taking the line's id.
    void detalheDaLinha(TKyZDataSet* ds);
    void abrirPracasPedagio();
    // The details re-opened for the master's current row when it is another one than Mostrado
    // (closed without one).
    // A section picked in a search written into the id, code and name fields of one role.
    static void forcarSecao(TKyZDataSet& DS, const QString& Prefixo, const TSeccionamento& S);
    void seguirAtual(TKyZDataSet* Mestre, std::initializer_list<TKyZDataSet*> Detalhes, int& Mostrado);
    void dsRecursoBeforeUpdate(TUpdateKind Kind);
    void alterarRecursos(const std::function<void(const std::vector<int>&)>& Alterar);
    void cdsItinerarioEspecialBeforePost();
    void grdPracaPedagioEditButtonClick();
    void grdItinerarioEspecialEditButtonClick();
    void grdAproveitamentoEditButtonClick();
    void Imprimir();
    void ImprimirCabecalho(TextJob& Job, int Pagina, const QDateTime& Agora);
    // The next print line of a section that breaks pages: a new page when the page is full.
    void proximaLinhaQuebrando(TextJob& Job);
    void prepararMestre();
    void prepararPrefixo();
    void prepararItinerarios();
    void dtsMestreDataChange();
    void ufIcmsSetText(const QString& Texto);
    void tipoVeiculoSetText(const QString& Texto);
    void dsPrefixoBeforePost();
    void edtEmpresa_CodigoButtonClick();
    void edtPoderConcedente_IdButtonClick();
    void edtSecc_CodigoButtonClick(const char* Prefixo);
    void edtUF_ICMS_SiglaButtonClick();
    void grdPrefixoEditButtonClick();
    void navMestreLocalizarClick();
    void marcarLinhaRotaAlterada(bool Alterada);
    void atualizarBotoesLinhaRota();
    void abrirDetalhesItinerario();
    void grdKmPisoEditButtonClick();
    void grdAdicionalEditButtonClick();
    void invalidarHorarios();

    bool FAtualizandoItinerario = false;
    // While the form fills the stretch list: its changes are not the user's.
    bool FCarregandoLinhaRota = false;
    int FItinerarioMostrado = 0;
    int FProximoIdTemp = 0;
    WizardPage* FPaginaDeixada = nullptr;
    // The log rows of the prefix being posted, written inside its transaction.
    std::vector<std::pair<QString, QString>> FLogsPrefixo;
    bool FAtualizandoPracaPedagio = false;
    int FPracaPedagioMostrada = 0;
    // A special itinerary's ends and flag before its edit, and the log texts of its post.
    QString FEspecialInicialAnt, FEspecialFinalAnt, FEspecialAtivaAnt;
    QStringList FLogsEspecial;
    // The print line of the scheme being printed.
    int Linha = 0;
};

TFCadLinha* ExibirCadLinha();

// The openers of the routes and lines registries, by name.
void RegistrarRotasLinhas();
