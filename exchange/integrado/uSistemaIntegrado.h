#pragma once

// "Geração de arquivo sistema integrado": the sections, lines and timetables files of the integrated
// ticketing system, and the file of the tickets sold on its lines in a period, for a line and an
// issuing agency when given. A new window on every call.

#include "KyEventos.h"
#include "uBaseAssMap.h"

#include <QDate>

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;

class TFSistemaIntegrado : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFSistemaIntegrado(QWidget* AOwner = nullptr);

    WizardPage* pagDados = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKywwDBNavigator* navDados = nullptr;
    TKywwNavButton* navDadosDetalhes = nullptr;
    TKywwNavButton* navDadosSeccionamentos = nullptr;
    TKywwNavButton* navDadosLinhas = nullptr;
    TKywwNavButton* navDadosHorarios = nullptr;
    TKyDBGrid* grdDados = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDataSource* dtsDados = nullptr;
    // The timetables are those valid on this day (today when the screen opens).
    QDate Hoje = QDate::currentDate();

    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // The parameters' checks in order, each raised on its control.
    void ValidarParametros();
    // The tickets of the parameters into cdsDados, under the wait window.
    void CarregarBilhetes();
    void navDadosDetalhesClick();
    void navDadosSeccionamentosClick();
    void navDadosLinhasClick();
    void navDadosHorariosClick();
    // "Gerar": the tickets file of the rows shown.
    void pagDadosFinishButtonClick();

private:
    // The folder asked, the file written and the message; nothing when the folder is cancelled.
    void Gravar(const QString& Nome, const QStringList& Linhas);

    int FSistemaIntegrado_Id = 15;
    TKyEventos FEventos; // the last member
};

TFSistemaIntegrado* ExibirSistemaIntegrado();
