#pragma once

// The transfer reports' stops page ("Seccionamentos"): the stops listed one by one (a code typed
// into a new row), by state ("UF"), by section group or a CEEM's poles ("Grupo") and emptied
// ("Limpar", asking first); the listed stops restrict the transfers to those made at one of them.
//   FSecc = new TPaginaSeccBaldeacao(this, "SeccOrigem", "Caso necessário informe os seccionamentos de origem.");
//   p.Filtro.Seccionamentos = FSecc->Ids();

#include <QList>
#include <QObject>

class TFBaseAss;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class WizardPage;

class TPaginaSeccBaldeacao : public QObject {
    Q_OBJECT
public:
    // The list cds<Nome> on the page pagSeccionamentos, after the pages built so far.
    TPaginaSeccBaldeacao(TFBaseAss* Form, const char* Nome, const char* Subtitulo);

    WizardPage* pagSeccionamentos = nullptr;
    TKyClientDataSet* cdsSecc = nullptr;
    TKywwDBNavigator* navSecc = nullptr;
    TKywwNavButton* navSeccUF = nullptr;
    TKywwNavButton* navSeccGrupo = nullptr;
    TKywwNavButton* navSeccLimpar = nullptr;
    TKyDBGrid* grdSecc = nullptr;

    void AdicionarUF();
    void AdicionarGrupo();
    void Limpar();
    // The listed sections' ids, a row in edit posted first.
    QList<int> Ids();

private:
    TKyDataSource* dtsSecc = nullptr;
};
