#pragma once

// "Transferência de viagens": the tickets of one departure moved to another over a range of
// dates, or re-seated on the same departure. Page "Viagem(ns)" takes both departures, "Passagens"
// the tickets to move (skipped when both departures are the same), "Confirmação" the new seats and
// stops, their verification and the commit. The work is TTransferenciaViagem's.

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

class TTransfViagem : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TTransfViagem(QWidget* AOwner = nullptr);
    ~TTransfViagem() override;

    struct TGrupo {
        QGroupBox* Caixa = nullptr;
        TKyComboEdit* edtLinha = nullptr;
        TKyEdit* edtLinhaDescricao = nullptr;
        TKyComboBox* cbxSentido = nullptr;
        TKyEdit* edtDataInicial = nullptr;
        TKyEdit* edtDataFinal = nullptr;
        TKyEdit* edtHoraSaida = nullptr;
    };
    TGrupo HorarioOrigem;
    TGrupo HorarioDestino;

    WizardPage* pagPassagens = nullptr;
    TKyDBGrid* grdPasOrigem = nullptr;
    TKyDataSource* dtsPasOrigem = nullptr;
    QPushButton* navPasOrigemTodas = nullptr;
    QPushButton* navPasOrigemNenhuma = nullptr;
    QPushButton* navPasOrigemDetalhes = nullptr;
    QLabel* lblPasOrigemTotal = nullptr;
    QLabel* lblPasOrigemMarcadas = nullptr;

    WizardPage* pagConfirmacao = nullptr;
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

    void FormCreate() override;
    void HabilitarPaginas() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    void navPasOrigemTodasClick();
    void navPasOrigemNenhumaClick();
    void navPasDetalhesClick(bool Destino);
    void navPasDestinoVerificarClick();
    void navPasDestinoConfirmarClick();
    void navPasDestinoSeccionamentoClick(bool Embarque);
    void grdPasOrigemAlternar();

private:
    void Preparar();
    // Both groups' values into the transfer; the line edits validated when asked (reading for the
    // page enabling leaves them as typed).
    void LerParametros(bool Validar);
    QWidget* ControleDoCampo(bool Destino, TCampoTransf Campo) const;
    void CarregarConfirmacao();

    std::unique_ptr<TTransferenciaViagem> FTransferencia;
    std::unique_ptr<TTransfViagemDialogos> FDialogos;
};

// The transfer's questions answered by the library's boxes (the screens of both transfers).
std::unique_ptr<TTransfViagemDialogos> CriarDialogosTransfViagem();

// The single modeless form, created when none is open.
TTransfViagem* ExibirTransfViagem();
// Its opener by name (the operations menu's "Transferência de viagem").
void RegistrarTransfViagem();
void RemoverTransfViagem();
