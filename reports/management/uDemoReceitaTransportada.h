#pragma once

// "Demonstrativo de receitas transportadas": the operating company, an optional selling company
// or section, the situations to include and the departure period in one year; four result pages
// (per date, per date and selling party, each party's share, the tickets), each with its grid
// menu and "Exportar", the tickets' page with the ticket detail (ReceitaTransportada.h).

#include "ReceitaTransportada.h"
#include "uBaseAssMap.h"

class TKyCheckBox;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyGridComandos;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;

class TFDemoReceitaTransportada : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoReceitaTransportada(QWidget* AOwner = nullptr);
    ~TFDemoReceitaTransportada() override;

    TKyComboEdit* edtAgenciadora_Codigo = nullptr;
    TKyEdit* edtAgenciadora_Nome = nullptr;
    TKyComboEdit* edtTransportadora_Codigo = nullptr;
    TKyEdit* edtTransportadora_Nome = nullptr;
    TKyCheckBox* chkViagemCancelada = nullptr;
    TKyCheckBox* chkViagemBloqueada = nullptr;
    TKyCheckBox* chkViagemConcluida = nullptr;
    TKyCheckBox* chkHorarioParalisado = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;

    // One result page: its dataset, grid, footer and menu.
    struct TResultado {
        WizardPage* Pagina = nullptr;
        TKyClientDataSet* Dados = nullptr;
        TKyDataSource* Fonte = nullptr;
        TKyDBGrid* Grade = nullptr;
        TKyDBGridFooter* Rodape = nullptr;
        TKyGridComandos* Menu = nullptr;
    };
    TResultado MVP1, MVP2, MVP3, MVP4;
    TKywwDBNavigator* navPassagem = nullptr;
    TKywwNavButton* navPassagemDetalhes = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    TParametrosReceitaTransportada Parametros() const;
    void VerificarParametros();
    void navPassagemDetalhesClick();

private:
    void criarResultado(TResultado& R, const char* Sufixo, const char* Grade, const char* Menu, const char* Titulo,
                        const char* Subtitulo);
    void carregar(WizardPage* Pagina);
};

TFDemoReceitaTransportada* ExibirDemoReceitaTransportada();
