#pragma once

// The trips of a connection: one row per leg with its times and fare, the connection's totals,
// and the seat map of the current leg. In sale mode (the frame's minimum above 0) the seller marks
// the same number of seats on every leg, in order, and hands them to the departure lookup; in
// query mode the confirmation checks the current leg for sale.

#include "Currency.h"
#include "DateTime.h"
#include "KyControls.h"
#include "Variant.h"
#include "uBaseAssMap.h"

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class TFrameVizoPoltrona;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyPanel;

// The connection's running sums and what its labels show.
struct TTotaisConexao {
    Currency Receita;
    Currency Km;
    Currency Tarifa;
    int Minutos = 0;

    QString ReceitaTexto() const;
    QString KmTexto() const;
    // "0,00" when no kilometre was run.
    QString ReceitaKmTexto() const;
    QString TarifaTexto() const;
    // "hh:mm", the hours not limited to 24.
    QString TempoTexto() const;
};

class TFConsHorarioConexaoDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsHorarioConexaoDlg(QWidget* AOwner = nullptr);
    ~TFConsHorarioConexaoDlg() override;

    // Set by the lookup before ShowModal.
    int Conexao_Id = 0;
    int Viagem_Id = 0;
    QString Agencia_Codigo;
    QString Origem_Codigo;
    QString Destino_Codigo;
    QString Embarque_Codigo;
    QString Desembarque_Codigo;
    TDateTime DataHoraSaida;
    int MinMarcacaoPoltrona = 0;
    int MaxMarcacaoPoltrona = 0;
    // The company of the first marking under the multi-company block.
    QString MarcacaoAnterior_Empresa;
    TNotifyEvent OnMarcarPoltrona;
    TNotifyEvent OnConfirmar;

    void Preparar() override;
    void FormShow() override;
    int ShowModal() override;
    void FormCloseQuery(bool& CanClose) override;
    void FormClose(TCloseAction& Action) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    // The legs of the connection with their fares, and the totals.
    void CarregarHorarios();
    const TTotaisConexao& Totais() const { return FTotais; }
    // The seller's markings of the current leg's trip; free seats of the current leg.
    int QuantidadePoltronaLivre() const;
    int QuantidadePoltronaMarcada(const QString& Tipo) const;
    // A field of the current leg.
    Variant PegaDado(const QString& Dado) const;
    // "&Confirmar": the marking counts in sale mode, the sale check in query mode, then OnConfirmar.
    void Confirmar();
    bool ModoVenda() const;

    TKyEdit* edtOrigem = nullptr;
    TKyEdit* edtDestino = nullptr;
    TKyEdit* edtEmbarque = nullptr;
    TKyEdit* edtDesembarque = nullptr;
    TKyClientDataSet* cdsHorario = nullptr;
    TKyDataSource* dtsHorario = nullptr;
    TKyDBGrid* grdHorario = nullptr;
    TKyDataSource* dtsMarcacao = nullptr;
    TKyDBGrid* grdMarcacao = nullptr;
    QSplitter* splPassagens = nullptr;
    TFrameVizoPoltrona* FrameVizoPoltrona = nullptr;
    TKyPanel* pnlPoltronasEspeciais = nullptr;
    TKyPanel* pnlGratuitaMarcada = nullptr;
    // The current leg's footer.
    TKyPanel* pnlReceitaTotal = nullptr;
    TKyPanel* pnlKmTotal = nullptr;
    TKyPanel* pnlReceitaKm = nullptr;
    TKyPanel* pnlTarifa = nullptr;
    // The connection's footer.
    QLabel* lblReceitaTotalConexao = nullptr;
    QLabel* lblKmTotalConexao = nullptr;
    QLabel* lblReceitaKmConexao = nullptr;
    QLabel* lblTarifaTotalConexao = nullptr;
    QLabel* lblTempoTotalConexao = nullptr;

    // The legs menu and the markings menu (uConsHorarioConexaoMenus.cpp).
    QMenu* popHorario = nullptr;
    QAction* mniDemoPasHorario = nullptr;
    QAction* mniDemoPasTrecho = nullptr;
    QAction* mniConsultaEscala = nullptr;
    QAction* mniConsTarifa = nullptr;
    QAction* mniDetalhesRegraDesconto = nullptr;
    QAction* mniResumoViagem = nullptr;
    QAction* mniConsPasHorario = nullptr;
    QAction* mniTrechosTemposViagem = nullptr;
    QAction* mniDetalhesHorario = nullptr;
    QAction* mniDetalhesViagem = nullptr;
    QAction* mniDetalhesLinha = nullptr;
    QMenu* popMarcacao = nullptr;
    QAction* mniConsDetalhePassagem = nullptr;
    QAction* mniTransferirPassagem = nullptr;
    QAction* mniDesmarcarPassagem = nullptr;
    QAction* mniCancelarReserva = nullptr;
    QAction* mniPassagemPassageiro = nullptr;
    void AtualizarMenu();
    void mniDemoPasHorarioClick();
    void mniDemoPasTrechoClick();
    void mniConsultaEscalaClick();
    void mniConsTarifaClick();
    void mniDetalhesRegraDescontoClick();
    void mniResumoViagemClick();
    void mniConsPasHorarioClick();
    void mniTrechosTemposViagemClick();
    void mniDetalhesHorarioClick();
    void mniDetalhesViagemClick();
    void mniDetalhesLinhaClick();
    void mniConsDetalhePassagemClick();
    void mniTransferirPassagemClick();
    void mniDesmarcarPassagemClick();
    void mniCancelarReservaClick();
    void mniPassagemPassageiroClick();

private:
    void criarControles();
    void criarMenus();
    void cdsHorarioAfterScroll();
    void AntesMarcarPoltrona();
    void MarcarPoltrona();
    // The sale check of the current leg (seat 0, fare check off).
    void VerificarHorario(bool VerificaRestricao, bool ConsultaTarifa);
    int NovasDaOrdem(int Ordem) const;
    bool tabularAnel(bool Avancar);
    void grdMarcacaoGetColor(QColor& Fundo, QColor& Fonte);

    TTotaisConexao FTotais;
    bool FModal = false;
    bool FCarregando = false;
};
