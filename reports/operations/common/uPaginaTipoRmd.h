#pragma once

// The RMD-type picker of the statements as a page of the form's wizard ("Tipo de RMD"): the list
// cdsTipoRmd of the ticket types a statement covers, a type added by "Nova" (the search opens on
// the new row's code at once), by the code's ellipsis or by typing its code, each type once.
// Leaving the page forward saves a row being added. A form builds it with one call and reads
// Condicao() when it loads:
//   FTiposRmd = new TPaginaTipoRmd(this);                     // owned by the form
//   const QString c = FTiposRmd->Condicao(binds);             // "Passagem.CodOAg IN (...)"

#include "KyEventos.h"
#include "Params.h"

#include <QObject>
#include <QString>

class TFBaseAss;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class WizardPage;

class TPaginaTipoRmd : public QObject {
    Q_OBJECT
public:
    explicit TPaginaTipoRmd(TFBaseAss* Form);

    WizardPage* pagTipoRmd = nullptr;
    TKyClientDataSet* cdsTipoRmd = nullptr;
    TKyDataSource* dtsTipoRmd = nullptr;
    TKywwDBNavigator* navTipoRmd = nullptr;
    TKywwNavButton* navTipoRmdNovo = nullptr;
    TKyDBGrid* grdTipoRmd = nullptr;

    // "Nova": a new row, its code cell current, and the search on it.
    void Novo();
    // The search ("Localizar tipo de RMD") into the current row.
    void Localizar();
    // The listed types on Campo, bound; empty for none (a row being added saved first).
    QString Condicao(SqlBinds& Binds, const QString& Campo = QStringLiteral("Passagem.CodOAg"));

private:
    TKyEventos FEventos;
};
