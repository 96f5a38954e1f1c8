#pragma once

// The departure lookup: the user (or a sales screen) gives origin, destination, boarding,
// alighting, agency and travel date, and the results page lists the departures found with the
// fare to pay, beside the seat map of the selected one. Callers configure it through the public
// fields, show it modally and read the chosen row back with PegaDado.

#include "DateTime.h"
#include "KyControls.h"
#include "Variant.h"
#include "uBaseAssMap.h"

#include <QPointer>
#include <QString>

class QAction;
class QCheckBox;
class QMenu;
class QSplitter;
class SqlConnection;
class TFrameVizoPoltrona;
class TKyButton;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyPanel;
class TKyHorario;

// The special-seat quantities and identified seats of one row, and what the panels show.
struct TPoltronasEspeciaisTexto {
    QString Texto;
    QString Painel;
    // Identified seats of each type still to be marked (Idoso, Jovem, Ação promocional, Deficiente).
    int Disponiveis[4] = {0, 0, 0, 0};
};

class TFConsHorarioDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsHorarioDlg(QWidget* AOwner = nullptr);
    ~TFConsHorarioDlg() override;

    // The contract with the sales screens.
    int MinMarcacaoPoltrona = 0;
    int MaxMarcacaoPoltrona = 0;
    bool PodeSobreporReserva = false;
    bool PodeSobreporReservaIdoso = false;
    bool PodeSobreporReservaJovem = false;
    bool PodeSobreporReservaDeficiente = false;
    bool PodeSobreporReservaAcaoPromocional = false;
    bool IncluirCarroDigitado = true;
    bool MarcacaoItinerario = false;
    bool MarcacaoIdosoParcial = false;
    bool MarcacaoMilitar = false;
    TDateTime HoraSaidaRef;
    TNotifyEvent OnAntesMarcarPoltrona;
    TNotifyEvent OnMarcarPoltrona;
    TNotifyEvent OnConfirmar;
    int QtdPoltronaIdosoIdentDisp = 0;
    int QtdPoltronaJovemIdentDisp = 0;
    int QtdPoltronaDeficienteIdentDisp = 0;
    int QtdPoltronaAcaoPromocionalIdentDisp = 0;
    QString LinhaPermitida;
    QString TipoVendaBilhete;

    void Preparar() override;
    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    void ValidarParametros();
    void ConsultarHorarios();
    // Parcels mode: fares, seat map and markings hidden, parcel departures searched.
    void setModoEncomenda(bool Encomenda);
    bool ModoEncomenda() const { return FMostrarSomenteHorarioEncomenda; }
    // The special-seat text of the current row (F3).
    QString PoltronasEspeciais() const { return FPoltronasEspeciais.Texto; }

    Variant PegaDado(const QString& Dado) const;
    void DesmarcarPoltronas();
    void CarregarPoltronas();
    int QuantidadePoltronaLivre() const;
    int QuantidadePoltronaMarcada(const QString& Tipo) const;
    void HabilitarItinerario(bool Habilitar);
    void HabilitarAgencia(bool Habilitar);

    void btnDiaAnteriorClick();
    void btnProximoDiaClick();
    void pagHorarioFinishButtonClick();
    void btnPoltronasEspeciaisClick();

    // The text and panels of a row's special seats; Marcadas are the frame's marked counts in the
    // same order as Disponiveis.
    static TPoltronasEspeciaisTexto MontarPoltronasEspeciais(const int Quantidade[4], const QString Ident[4],
                                                             const int Marcadas[4]);
    // "00h:00m" of whole hours and minutes.
    static QString FormatarMinutos(int Minutos);
    // The telemetry and delay panel's text for a trip: its furthest stop with a recorded departure,
    // whether that entry was imported, and the delay against the planned local departure there;
    // empty when no stop has one.
    static QString TextoTempoAtraso(SqlConnection& Conexao, int Viagem_Id);

    // Modal use by the sales screens: a modal instance is only hidden on close, so its caller keeps
    // parameters, results and holds across a sale; closing without OK releases the new markings.
    int ShowModal() override;
    void FormCloseQuery(bool& CanClose) override;
    void FormClose(TCloseAction& Action) override;
    // F3 opens the special seats; Tab runs the results page's ring of controls.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void Fechar();
    void ConsultarRegraDesconto();
    // The connection sub-dialog of a connection row, while one is open.
    QPointer<TFBase> ConsHorarioConexaoDlg;

    // Parameters page.
    TKyComboEdit* edtOrigem_Codigo = nullptr;
    TKyEdit* edtOrigem_Nome = nullptr;
    TKyComboEdit* edtDestino_Codigo = nullptr;
    TKyEdit* edtDestino_Nome = nullptr;
    TKyComboEdit* edtEmbarque_Codigo = nullptr;
    TKyEdit* edtEmbarque_Nome = nullptr;
    TKyComboEdit* edtDesembarque_Codigo = nullptr;
    TKyEdit* edtDesembarque_Nome = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyEdit* edtDataViagem = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyEdit* edtViagem_HoraSaida = nullptr;
    QCheckBox* ckbMostrarTarifa = nullptr;
    QCheckBox* ckbMostrarSomenteHorarioFretamento = nullptr;

    // Results page.
    WizardPage* pagHorario = nullptr;
    TKyEdit* edtHorarioOrigem = nullptr;
    TKyEdit* edtHorarioDestino = nullptr;
    TKyEdit* edtHorarioEmbarque = nullptr;
    TKyEdit* edtHorarioDesembarque = nullptr;
    TKyEdit* edtHorarioDataViagem = nullptr;
    TKyButton* btnDiaAnterior = nullptr;
    TKyButton* btnProximoDia = nullptr;
    TKyButton* btnPoltronasEspeciais = nullptr;
    TKyEdit* edtLegendaTarifaPromocional = nullptr;
    TKyDBGrid* grdHorario = nullptr;
    TKyDBGrid* grdMarcacao = nullptr;
    QSplitter* splPassagens = nullptr;
    QWidget* pnlVizo = nullptr;
    TKyPanel* pnlPoltronasEspeciais = nullptr;
    TKyPanel* pnlGratuitaMarcada = nullptr;
    TKyPanel* pnlTempoAtrasoETelemetria = nullptr;
    TKyPanel* pnlHorarioTempo = nullptr;
    QWidget* pnlRodape = nullptr;
    TKyPanel* pnlReceitaTotal = nullptr;
    TKyPanel* pnlKmTotal = nullptr;
    TKyPanel* pnlReceitaKm = nullptr;
    TFrameVizoPoltrona* FrameVizoPoltrona = nullptr;
    TKyClientDataSet* cdsHorario = nullptr;
    TKyDataSource* dtsHorario = nullptr;
    TKyDataSource* dtsMarcacao = nullptr;

    // The result and marking menus (uConsHorarioMenus.cpp).
    QMenu* popHorario = nullptr;
    QAction* mniFichaMovimentacao = nullptr;
    QAction* mniDemoPasHorario = nullptr;
    QAction* mniDemoPasTrecho = nullptr;
    QAction* mniConsultaEscala = nullptr;
    QAction* mniConsCarroTransito = nullptr;
    QAction* mniConsTarifa = nullptr;
    QAction* mniResumoViagem = nullptr;
    QAction* mniConsPasHorario = nullptr;
    QAction* mniTrechosTemposViagem = nullptr;
    QAction* mniDetalhesHorario = nullptr;
    QAction* mniDetalhesViagem = nullptr;
    QAction* mniDetalhesLinha = nullptr;
    QAction* mniDetalhesConexao = nullptr;
    QAction* mniDetalhesRegraDesconto = nullptr;
    QAction* mniConsultarRegraDesconto = nullptr;
    QMenu* popMarcacao = nullptr;
    QAction* mniCancelarReserva = nullptr;
    QAction* mniPassagemPassageiro = nullptr;
    QAction* mniConsDetalhePassagem = nullptr;
    // Visibility and enabling of every item for the rights, the mode and the current rows.
    void AtualizarMenu();
    void mniFichaMovimentacaoClick();
    void mniDemoPasHorarioClick();
    void mniDemoPasTrechoClick();
    void mniConsultaEscalaClick();
    void mniConsCarroTransitoClick();
    void mniConsTarifaClick();
    void mniResumoViagemClick();
    void mniConsPasHorarioClick();
    void mniTrechosTemposViagemClick();
    void mniDetalhesHorarioClick();
    void mniDetalhesViagemClick();
    void mniDetalhesLinhaClick();
    void mniDetalhesConexaoClick();
    void mniConsultarRegraDescontoClick();
    void mniCancelarReservaClick();
    void mniPassagemPassageiroClick();
    void mniConsDetalhePassagemClick();
    void criarMenus();
    bool FFichaMovimentacaoPermitida = false;

    // The connection branch (uConsHorarioDlgConexao.cpp): a seat pick or Ctrl+F8 on a connection
    // row opens the legs of the connection; its new markings reach the caller in
    // cdsMarcacaoConexao, and the contract's counts, reads and releases follow its current leg.
    TKyClientDataSet* cdsMarcacaoConexao = nullptr;
    QAction* mniConsHorarioConexao = nullptr;
    bool EhConexao() const;
    // The connection sub-dialog while the selected row is a connection row.
    class TFConsHorarioConexaoDlg* ConexaoAberta() const;
    void mniConsHorarioConexaoClick();
    void ConfirmarConexao();
    void RepassarMarcarPoltrona(QObject* Sender);
    void criarMenuConexao();
    void AtualizarMenuConexao();
    // Raises "Horário paralisado." (when asked) and "Conexão de horários bloqueada."; true when
    // the connection's legs were confirmed.
    bool AbrirConexao(bool VerificarParalisado);
    void VerificarSituacaoConexao();

private:
    void criarParametros();
    void criarResultados();
    void validarSeccionamento(TKyComboEdit* codigo, TKyEdit* nome, const QString& rotulo);
    void edtSeccionamentoValidate(TKyComboEdit* codigo, TKyEdit* nome, TKyComboEdit* seguidor, TKyEdit* nomeSeguidor);
    void edtSeccionamentoButtonClick(TKyComboEdit* codigo, bool rodoviaria);
    // The fare request of a departure: its stretch, a resource's when one sells it; false when the
    // row is left out (a partial stretch no resource sells, where the parameter says so).
    bool LinhaDaTarifa(const TKyHorario& Item, class TTarifaAPagar& Tarifa, bool desabilitarSemRecurso,
                       struct TTarifaAPagarPedido& Pedido);
    void AdicionarHorario(const TKyHorario& Item, const struct TTarifaAPagarResultado* Tarifa, bool Receitas);
    void mudarData(TDateTime Nova);
    void cdsHorarioBeforeScroll();
    void cdsHorarioAfterScroll();
    void carregarLinha();
    void ExibirTempoAtraso();
    void AntesMarcarPoltrona();
    void VerificarHorario(int Poltrona, bool VerificaRestricao, bool ConsultaTarifa);
    bool tarifaBloqueada() const;
    void atualizarFinish();

    void configurarExibicao();
    bool tabularAnel(bool Avancar);
    void grdMarcacaoGetColor(QColor& Fundo, QColor& Fonte);
    bool FModal = false;

    bool FMostrarSomenteHorarioEncomenda = false;
    bool FMudandoData = false;
    TPoltronasEspeciaisTexto FPoltronasEspeciais;
};

// The menu's lookup: the one these openers created last while it is open, else a new one.
TFConsHorarioDlg* AbrirConsHorarioRodoviario();
TFConsHorarioDlg* AbrirConsHorarioEncomenda();
