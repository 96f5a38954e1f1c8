#pragma once

// The agency screens that move express parcels: dispatch ("Encomenda express: Despachar"),
// reception ("Encomendas express: Receber") and delivery ("Encomendas express: Entregar"). Each is a
// wizard of a parameters page and a list page with a tick box per parcel; Finish moves the ticked
// parcels, Start prints the coach's list (dispatch and reception). The lists, writes and prints
// are the engines' (EncomendaMovimento, ImpressaoEncomenda).

#include "EncomendaMovimento.h"
#include "uBaseAssMap.h"

class TextJob;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboEdit;
class TKyDBGrid;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;

class TFEncomendaMovimento : public TFBaseAssMap {
    Q_OBJECT
public:
    TFEncomendaMovimento(TOperacaoEncomenda Operacao, const char* PaginaLista, QWidget* AOwner);
    ~TFEncomendaMovimento() override;

    TOperacaoEncomenda Operacao() const { return FOperacao; }

    WizardPage* pagLista = nullptr; // named pagLista on dispatch, pagEncomendas on the others
    TKyClientDataSet* cdsParametros = nullptr;
    TKyDataSource* dtsParametros = nullptr;
    TKywwDBDateTimePicker* dtpDataRecebimento = nullptr;
    TKyClientDataSet* cdsEncomendas = nullptr;
    TKyDataSource* dtsEncomendas = nullptr;
    TKyDBComboEdit* edtAgencia_Codigo = nullptr;
    TKywwDBNavigator* navEncomendas = nullptr;
    TKywwNavButton* navTodos = nullptr;
    TKywwNavButton* navNenhum = nullptr;
    TKyDBGrid* grdEncomendas = nullptr;

    // The session's section as the agency, reception's date today at the section, the empty list.
    void Preparar() override;
    // A typed code zero-filled to four digits; the name of the stock point with that code (among the
    // user's sectors), empty for an unknown one.
    void AgenciaSetText(const QString& Texto);
    void edtAgencia_CodigoButtonClick();
    void MarcarTodos(bool Marca);
    // The list of the parameters (AtualizarDados); an empty one raises and keeps the parameters page.
    void AtualizarDados();
    // Finish: the ticked parcels moved after the questions; the wizard back on the parameters page.
    void Finalizar();
    // Start: the coach's list after the question and the printer set-up, in the preview.
    void ImprimirLista();
    // The coach's list of what the screen holds.
    void MontarLista(TextJob& Job);

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;

private:
    TFiltroListaEncomendas filtro() const;
    void entregar(const QList<int>& Encomendas);

    TOperacaoEncomenda FOperacao;
};

class TFEncomendaSaida : public TFEncomendaMovimento {
    Q_OBJECT
public:
    explicit TFEncomendaSaida(QWidget* AOwner = nullptr);
    void pagListaFinishButtonClick() { Finalizar(); }
    void pagListaStartButtonClick() { ImprimirLista(); }
};

class TFEncomendaEntrada : public TFEncomendaMovimento {
    Q_OBJECT
public:
    explicit TFEncomendaEntrada(QWidget* AOwner = nullptr);
    void pagEncomendasFinishButtonClick() { Finalizar(); }
    void pagEncomendasStartButtonClick() { ImprimirLista(); }
};

class TFEncomendaEntrega : public TFEncomendaMovimento {
    Q_OBJECT
public:
    explicit TFEncomendaEntrega(QWidget* AOwner = nullptr);
    void pagEncomendasFinishButtonClick() { Finalizar(); }
};

TFEncomendaSaida* ExibirEncomendaSaida();
TFEncomendaEntrada* ExibirEncomendaEntrada();
TFEncomendaEntrega* ExibirEncomendaEntrega();

// Registers by name the openers of dispatch, reception, delivery, tracking and the parcel report.
void RegistrarMovimentoEncomendas();
