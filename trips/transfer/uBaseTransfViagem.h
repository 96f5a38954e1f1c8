#pragma once

// The wizard both ticket transfers show: page "mestre" takes the origin and destination
// departures (line, direction, dates and time), then the pages of PaginasTransf.h list the origin's
// tickets to mark and the confirmation list with its new seats, its checks and the commit. The two
// screens differ in their texts and the engine's options, whose date rule (TOpcoesTransf::DataUnica)
// also shapes the page: one departure date each side, or a range of dates.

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

struct TTelaTransf {
    const char* Nome = nullptr;
    const char* Titulo = nullptr;
    const char* TituloMestre = nullptr;
    const char* SubtituloMestre = nullptr;
    // With DataUnica, "Data saída" each side (both ends of the engine's range); otherwise "Data saída
    // inicial" and "Data saída final".
    TOpcoesTransf Opcoes = {};
    // The object names and subtitles of the tickets' pages.
    const char* NomeOrigem = nullptr;
    const char* SubtituloOrigem = nullptr;
    const char* NomeDestino = nullptr;
    const char* SubtituloDestino = nullptr;
};

class TFBaseTransfViagem : public TFBaseAssMap {
    Q_OBJECT
public:
    TFBaseTransfViagem(QWidget* AOwner, const TTelaTransf& Tela);
    ~TFBaseTransfViagem() override;

    struct TGrupo {
        QGroupBox* Caixa = nullptr;
        TKyComboEdit* edtLinha = nullptr;
        TKyEdit* edtLinhaDescricao = nullptr;
        TKyComboBox* cbxSentido = nullptr;
        // The departure date with one date; the first of the range otherwise.
        TKyEdit* edtDataInicial = nullptr;
        // None with one date.
        TKyEdit* edtDataFinal = nullptr;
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
    void HabilitarPaginas() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    void navPasOrigemTodasClick();
    void navPasOrigemNenhumaClick();
    void navPasDetalhesClick(bool Destino);
    virtual void navPasDestinoVerificarClick();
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
