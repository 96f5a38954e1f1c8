#pragma once

// "Consulta de passagens por horário": the tickets of one departure of a line over a range of
// departure dates, day by day behind a wait window that can be cancelled, with the ticket's detail,
// the grid's copy commands and the export. The load is PassagensHorario.h's.

#include "DateTime.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;
class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;

class TFConsPasHorario : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsPasHorario(QWidget* AOwner = nullptr);
    ~TFConsPasHorario() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtHoraSaida = nullptr;
    TKyComboBox* cbxSentido = nullptr;
    TKyEdit* edtDataSaidaInicial = nullptr;
    TKyEdit* edtDataSaidaFinal = nullptr;
    TKyCheckBox* chkSoNormal = nullptr;
    TKyCheckBox* chkMostrarReservas = nullptr;

    WizardPage* pagPassagem = nullptr;
    TKyDataSource* dtsPassagem = nullptr;
    TKywwDBNavigator* navPassagem = nullptr;
    TKywwNavButton* navPassagemAtualizar = nullptr;
    TKywwNavButton* navPassagemDetalhes = nullptr;
    TKywwNavButton* navPassagemExportar = nullptr;
    QLabel* pnlPassagemQtd = nullptr;
    TKyDBGrid* grdPassagem = nullptr;
    QMenu* popPassagem = nullptr;
    QAction* mniExportarXLS = nullptr;

    // The list shown: the last complete load.
    TKyClientDataSet& cdsPassagem() const { return *FPassagem; }

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // The checks of the parameters page, the first that fails raised at its control.
    void ValidarParametros();
    // The load of the parameters behind the wait window; false when the user cancelled it, which
    // leaves the list and its count as they were.
    bool CarregarPassagensHorario();
    void navPassagemAtualizarClick();
    void navPassagemDetalhesClick();
    void naPassagemExportarClick();
    void dtsPassagemDataChange();
    void edtHoraSaidaButtonClick();

private:
    void MontarParametros();
    void MontarResultado();

    std::unique_ptr<TKyClientDataSet> FPassagem;
    TKyEventos FEventos; // the last member
};

TFConsPasHorario* ExibirConsPasHorario();
// The screen on its parameters page filled with the line (validated), the date as both departure
// dates and the time when given, and the direction (no item when the text is none of them).
TFConsPasHorario* AbrirPassagensHorario(const QString& Linha_Codigo, const QString& Data, const QString& HoraSaida,
                                        const QString& Sentido);
// The screen filled with these and on its result page.
TFConsPasHorario* ConsultarPassagensHorario(const QString& Linha_Codigo, const QString& Sentido,
                                            const QString& HoraSaida, TDateTime DataSaidaInicial,
                                            TDateTime DataSaidaFinal, bool SomenteNormais);
