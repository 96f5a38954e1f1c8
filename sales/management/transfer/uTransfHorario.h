#pragma once

// "Transferência de horário": the sold tickets of one departure (line, direction, date and time)
// moved to another departure, or re-seated inside one. Page "Horários" takes both departures,
// "Passagens" the tickets to move (skipped when both are the same), "Confirmação" the new seats and
// stops, their verification and the commit. Both departures must be blocked for sale. The work is
// the trip transfer's engine with one date per departure, the category sold kept and the pending
// BP-e emissions dropped.

#include "TransferenciaViagem.h"
#include "uBaseAssMap.h"

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFTransfHorario : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFTransfHorario(QWidget* AOwner = nullptr);
    ~TFTransfHorario() override;

    struct TGrupo {
        QGroupBox* Caixa = nullptr;
        TKyComboEdit* edtLinha = nullptr;
        TKyEdit* edtLinhaDescricao = nullptr;
        TKyComboBox* cbxSentido = nullptr;
        TKyEdit* edtDataSaida = nullptr;
        TKyEdit* edtHoraSaida = nullptr;
    };
    TGrupo HorarioOrigem;
    TGrupo HorarioDestino;

    WizardPage* pagPasOrigem = nullptr;
    TKyDBGrid* grdPasOrigem = nullptr;
    TKyDataSource* dtsPasOrigem = nullptr;
    QPushButton* navPasOrigemTodas = nullptr;
    QPushButton* navPasOrigemNenhuma = nullptr;
    QPushButton* navPasOrigemDetalhes = nullptr;
    QLabel* lblPasOrigemTotal = nullptr;
    QLabel* lblPasOrigemMarcadas = nullptr;

    WizardPage* pagPasDestino = nullptr;
    TKyDBGrid* grdPasDestino = nullptr;
    TKyDataSource* dtsPasDestino = nullptr;
    QPushButton* navPasDestinoVerificar = nullptr;
    QPushButton* navPasDestinoConfirmar = nullptr;
    QPushButton* navPasDestinoEmbarque = nullptr;
    QPushButton* navPasDestinoDesembarque = nullptr;
    QPushButton* navPasDestinoDetalhes = nullptr;
    QLabel* lblPasDestinoTotal = nullptr;
    QLabel* lblPasDestinoTransferencias = nullptr;

    TTransferenciaViagem& Transferencia() { return *FTransferencia; }
    // Set once a confirmation has run (also after a failure); cleared when the list is rebuilt.
    bool FTransfConcluida = false;

    void FormCreate() override;
    void FormCloseQuery(bool& CanClose) override;
    void HabilitarPaginas() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    void navPasOrigemTodasClick();
    void navPasOrigemNenhumaClick();
    void navPasDetalhesClick(bool Destino);
    void VerificarTransferencia();
    void ConfirmarTransferencia();
    void navPasDestinoSeccionamentoClick(bool Embarque);
    void grdPasOrigemAlternar();

private:
    void Preparar();
    // Both groups' values into the transfer (one date each); the line edits validated when asked.
    void LerParametros(bool Validar);
    QWidget* ControleDoCampo(bool Destino, TCampoTransf Campo) const;
    void CarregarConfirmacao();

    std::unique_ptr<TTransferenciaViagem> FTransferencia;
    std::unique_ptr<TTransfViagemDialogos> FDialogos;
};

// The single modeless form, created when none is open.
TFTransfHorario* ExibirTransfHorario();
