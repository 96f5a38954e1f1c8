#pragma once

// The page of a parameter's section list, the same on the administrators' and on the users'
// parameter screens: the list of the parameter's sections (a code typed or searched), and the
// buttons that add the sections of a state ("UF") or of poles of a commercial cell ("CEEM") and
// that empty the list ("Limpar").

#include <QObject>

class TFBaseAssDB;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZDataSet;
class WizardPage;

class TPaginaSecoesParametro : public QObject {
    Q_OBJECT
public:
    // The page (appended to the form's wizard) and its dataset, a detail of the form's dsMestre.
    TPaginaSecoesParametro(TFBaseAssDB* Form, const char* Subtitulo);

    WizardPage* pagSeccionamentos = nullptr;
    TKyZDataSet* dsSeccionamentos = nullptr;
    TKyDataSource* dtsSeccionamentos = nullptr;
    TKywwDBNavigator* navSeccionamentos = nullptr;
    TKywwNavButton* navSeccionamentosUF = nullptr;
    TKywwNavButton* navSeccionamentosCEEM = nullptr;
    TKywwNavButton* navSeccionamentosLimpar = nullptr;
    TKyDBGrid* grdSeccionamentos = nullptr;

    // The list's fields, as the form's Preparar describes its datasets.
    void Preparar();

    void AdicionarSeccionamentosUF();
    void AdicionarSeccionamentosCEEM();
    void Limpar();
    void grdSeccionamentosEditButtonClick();

private:
    // Adds what the selection holds behind the wait window and shows the list again from its start.
    void AdicionarSeccionamentos(const struct TFiltroSeccionamentos& Selecao);

    TFBaseAssDB* m_form;
};
