#pragma once

// The schedule registry: a line's departure at a fixed hour in one direction with its vehicle type,
// seat map and reference sections, and the run rules (weekly frequencies with their periods, dated
// runs, stoppages) and situation history that hang on it. A pending schedule is edited and deleted
// freely; "Confirmar" offers it for sale, after which its line, hour and direction stay, its
// vehicle type changes only after the password is typed again, and it cannot be deleted.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"
#include "uServicosViagem.h"

#include <vector>

class QAction;
class QLabel;
class QMenu;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;
class TKywwNavButton;
class TListaFrequencias;
class TPaginaRestricao;
class TVigenciaHorario;
class TextJob;
class QDateTime;

class TFCadHorario : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadHorario(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The base rule, then the run-rule pages by the line's type.
    void HabilitarPaginas() override;

    // Appends a situation to the current schedule (the situation dialog's OK); the current one is
    // refused ("Esta situação já está ativa.").
    void IncluirSituacao(const QString& Situacao, const QString& TipoBloqueio, const QString& Obs);

    // The current schedule's id (0 when none or not saved yet) and whether it is confirmed.
    int HorarioAtual() const;
    bool Confirmado() const;

    void mniConfirmarClick();
    void mniViagensProgramadasClick();
    void mniPassagensClick();
    void navSituacaoNovaClick();
    void navFrequenciaVerificarClick();
    void navDataFiltrarClick();
    void navDataPeriodoClick();
    void navParalisacaoFiltrarClick();

    // The stops page: the km and times of each stop with the newest km/time set, as the trips
    // subsystem computes them (empty while its services are missing), read before the stops open.
    void navItemAlterarClick();
    void navItemKmTempoClick();
    // "Simular viagem": the served stops of a departure date with their local arrival and
    // departure, in whole minutes; nothing is written.
    void SimularViagem();
    const std::vector<TKmTempoParada>& KmTempoItens() const { return FKmTempo; }

    // The km/time sets page: "Clonar" copies the current set with its stop values, no period, in
    // one transaction.
    void navKmTempoClonarClick();
    // "Ajustar": the stop values of the current set (pending edits settled first).
    void navKmTempoAjustarClick();
    // "Atualizar tempos das viagens": the trip console on the schedule's normal trips from today on.
    void mniKmTempoAtualizarViagensClick();

    WizardPage* pagKmTempo = nullptr;
    TKyZDataSet* dsHorarioKmTempo = nullptr;
    TKyDataSource* dtsHorarioKmTempo = nullptr;
    TKyZDataSet* dsHorarioKmTempoVigencia = nullptr;
    TKyDataSource* dtsHorarioKmTempoVigencia = nullptr;
    TKyDBGrid* grdKmTempo = nullptr;
    TKyDBGrid* grdKmTempoVigencia = nullptr;
    TKywwNavButton* navKmTempoClonar = nullptr;
    TKywwNavButton* navKmTempoAjustar = nullptr;
    TKywwNavButton* navKmTempoMenu = nullptr;
    QMenu* popKmTempo = nullptr;
    QAction* mniKmTempoAjustar = nullptr;
    QAction* mniKmTempoSimular = nullptr;
    QAction* mniKmTempoAtualizarViagens = nullptr;
    TVigenciaHorario* FVigenciaKmTempo = nullptr;

    WizardPage* pagItem = nullptr;
    TKyZDataSet* dsHorarioItem = nullptr;
    TKyDataSource* dtsHorarioItem = nullptr;
    TKyZDataSet* dsHorarioItemDetalhe = nullptr;
    TKyDataSource* dtsHorarioItemDetalhe = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKyDBGrid* grdItemDetalhe = nullptr;
    TKywwNavButton* navItemAlterar = nullptr;
    TKywwNavButton* navItemKmTempo = nullptr;
    TKywwNavButton* navItemSimular = nullptr;
    TKywwNavButton* navItemUnidadeEmbarque = nullptr;
    TKywwNavButton* navKmTempoSimular = nullptr;
    TKywwNavButton* navItemDetalheCompletar = nullptr;
    TKywwNavButton* navItemDetalheLimpar = nullptr;
    TVigenciaHorario* FVigenciaItem = nullptr;

    // The restrictions page: a stretch of the schedule's own stops closed to a sales channel, in
    // periods. "Limpar" deletes every restriction (each with its periods, in its own
    // transaction; those deleted before an error stay deleted).
    void navRestricaoLimparClick();
    void navRestricaoAssistenteClick();
    void navRestricaoAtualizarViagensClick();

    WizardPage* pagRestricao = nullptr;
    TKyZDataSet* dsHorarioRestricao = nullptr;
    TKyDataSource* dtsHorarioRestricao = nullptr;
    TKyZDataSet* dsHorarioRestricaoVigencia = nullptr;
    TKyDataSource* dtsHorarioRestricaoVigencia = nullptr;
    TKyDBGrid* grdRestricao = nullptr;
    TKyDBGrid* grdRestricaoVigencia = nullptr;
    TKywwNavButton* navRestricaoAssistente = nullptr;
    TKywwNavButton* navRestricaoLimpar = nullptr;
    TKywwNavButton* navRestricaoAtualizarViagens = nullptr;
    TKywwNavButton* navRestricaoVigenciaCompletar = nullptr;
    TKywwNavButton* navRestricaoVigenciaLimpar = nullptr;
    TVigenciaHorario* FVigenciaRestricao = nullptr;
    TPaginaRestricao* FPaginaRestricao = nullptr;

    // The quotas page: seats of the schedule reserved or blocked for an agency, in periods.
    void grdCotaEditButtonClick();

    WizardPage* pagCota = nullptr;
    TKyZDataSet* dsHorarioCota = nullptr;
    TKyDataSource* dtsHorarioCota = nullptr;
    TKyZDataSet* dsHorarioCotaItem = nullptr;
    TKyDataSource* dtsHorarioCotaItem = nullptr;
    TKyZDataSet* dsHorarioCotaVigencia = nullptr;
    TKyDataSource* dtsHorarioCotaVigencia = nullptr;
    TKyDBGrid* grdCota = nullptr;
    TKyDBGrid* grdCotaItem = nullptr;
    TKyDBGrid* grdCotaVigencia = nullptr;
    TVigenciaHorario* FVigenciaCota = nullptr;

    // Seat re-use: released after TempoMaximo while on; the time and its explanation show only then.
    void AjustarReaproveitamento(bool Ativo);

    WizardPage* pagReaproveitamento = nullptr;
    TKyZDataSet* dsReaproveitamento = nullptr;
    TKyDataSource* dtsReaproveitamento = nullptr;
    QLabel* lblReaproveitamento = nullptr;
    TKyDBEdit* edtTempoMaximo = nullptr;

    // Driver beds: seats kept out of sale on the listed stretches of the schedule's own stops.
    void grdCamaMotoristaTrechoEditButtonClick();

    WizardPage* pagCamaMotorista = nullptr;
    TKyZDataSet* dsHorarioCamaMotorista = nullptr;
    TKyDataSource* dtsHorarioCamaMotorista = nullptr;
    TKyZDataSet* dsHorarioCamaMotoristaTrecho = nullptr;
    TKyDataSource* dtsHorarioCamaMotoristaTrecho = nullptr;
    TKyDBGrid* grdCamaMotorista = nullptr;
    TKyDBGrid* grdCamaMotoristaTrecho = nullptr;

    // Special seats by passenger type, within the system's quantity limits and what the vehicle
    // category allows, with the seats identified so far.
    void grdPoltronaEspecialEditButtonClick();

    WizardPage* pagPoltronaEspecial = nullptr;
    TKyZDataSet* dsHorarioPoltronaEspecial = nullptr;
    TKyDataSource* dtsHorarioPoltronaEspecial = nullptr;
    TKyZDataSet* dsHorarioPoltronaEspecialNumero = nullptr;
    TKyDataSource* dtsHorarioPoltronaEspecialNumero = nullptr;
    TKyDBGrid* grdPoltronaEspecial = nullptr;
    TKyDBGrid* grdPoltronaEspecialNumero = nullptr;

    // The sections that name the schedule's via when it differs from the line's.
    void grdViaEditButtonClick();

    WizardPage* pagVia = nullptr;
    TKyZDataSet* dsHorarioVia = nullptr;
    TKyDataSource* dtsHorarioVia = nullptr;
    TKyDBGrid* grdVia = nullptr;

    // "Imprimir": the operational sheet of the current schedule in the text preview.
    void mniImprimirClick();
    // The sheet's pages, stamped with Agora (the sheet reads the pages' datasets as they stand).
    void MontarImpressao(TextJob& Job, const QDateTime& Agora);
    QAction* mniImprimir = nullptr;

    WizardPage* pagFrequencia = nullptr;
    WizardPage* pagData = nullptr;
    WizardPage* pagParalisacao = nullptr;
    WizardPage* pagSituacao = nullptr;

    TKyZDataSet* dsHorarioFrequencia = nullptr;
    TKyDataSource* dtsHorarioFrequencia = nullptr;
    TKyZDataSet* dsFrequenciaVigencia = nullptr;
    TKyDataSource* dtsFrequenciaVigencia = nullptr;
    TKyZDataSet* dsHorarioData = nullptr;
    TKyDataSource* dtsHorarioData = nullptr;
    TKyZDataSet* dsHorarioParalisacao = nullptr;
    TKyDataSource* dtsHorarioParalisacao = nullptr;
    TKyZDataSet* dsHorarioSituacao = nullptr;
    TKyDataSource* dtsHorarioSituacao = nullptr;

    TKyDBComboEdit* edtLinha_Codigo = nullptr;
    TKyDBEdit* edtHoraSaida = nullptr;
    TKyDBEdit* edtHoraSaidaRef = nullptr;
    TKyDBComboBox* cbxSentido = nullptr;
    TKyDBComboEdit* edtTipoVeiculo_Id = nullptr;
    TKyDBComboEdit* edtVizoPoltrona_Id = nullptr;
    TKyDBComboBox* cbxVendaPassagem = nullptr;
    TKyDBComboBox* cbxIntermediario = nullptr;
    TKyDBComboBox* cbxEnviarMonitriip = nullptr;
    TKyDBComboBox* cbxVendaMultiplasTarifas = nullptr;
    TKyDBGrid* grdFrequencia = nullptr;
    TKyDBGrid* grdFrequenciaVigencia = nullptr;
    TKyDBGrid* grdData = nullptr;
    TKyDBGrid* grdParalisacao = nullptr;
    TKyDBGrid* grdSituacao = nullptr;
    TKywwNavButton* navFrequenciaVerificar = nullptr;
    TKywwNavButton* navDataFiltrar = nullptr;
    TKywwNavButton* navDataPeriodo = nullptr;
    TKywwNavButton* navParalisacaoFiltrar = nullptr;
    TKywwNavButton* navSituacaoNova = nullptr;
    QAction* mniConfirmar = nullptr;
    QMenu* mniConsultas = nullptr;
    QAction* mniConsHorarios = nullptr;
    QAction* mniViagensProgramadas = nullptr;
    QAction* mniPassagens = nullptr;

    // The frequencies, and their periods (the schedule owns their overlap test).
    TListaFrequencias* FFrequencias = nullptr;
    TVigenciaHorario* FVigenciaFrequencia = nullptr;

    void dtsMestreStateChange() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;

private:
    void CriarPaginaKmTempo();
    void PrepararKmTempo();
    void CriarPaginaItem();
    void PrepararItem();
    void CarregarKmTempo();
    void CriarPaginaRestricao();
    void PrepararRestricao();
    void CriarPaginaCota();
    void PrepararCota();
    void VerificarSalvarCota();
    void VerificarSalvarCotaItem();
    void VerificarSalvarCotaVigencia();
    void CriarPaginaReaproveitamento();
    void PrepararReaproveitamento();
    void CriarPaginaCamaMotorista();
    void PrepararCamaMotorista();
    void VerificarSalvarCamaMotorista();
    void CriarPaginaPoltronaEspecial();
    void PrepararPoltronaEspecial();
    void VerificarSalvarPoltronaEspecial();
    void CriarPaginaVia();
    void PrepararVia();

    std::vector<TKmTempoParada> FKmTempo;

    // The master page's controls as the current row asks: read only on a confirmed schedule,
    // by the line type and by the rights.
    void AjustarCampos();
    void AjustarPassagens();
    void Linha_CodigoSetText(const QString& Text);
    void DepoisDaLinha();
    void TipoVeiculo_IdSetText(const QString& Text);
    void VerificarSalvarMestre();
    void DepoisGravarMestre(int Kind);
    void VerificarSalvarFrequencia();
    void navMestreLocalizarClick();
    void edtLinha_CodigoButtonClick();
    void edtTipoVeiculo_IdButtonClick();
    void edtVizoPoltrona_IdButtonClick();
    QString LinhaTipo() const;

    TKyEventos FEventos; // the last member
};

// Opens the registry, or brings the open one forward.
TFCadHorario* ExibirCadHorario();
