#pragma once

// A statement's page of ticket types ("Tipos de bilhetes"), the twin of its agency list: a type
// added by search ("Nova"), by a code typed in the grid (zero-filled to 2) or by the grid's edit
// button on the code, the list emptied by "Limpar"; the same type may be listed twice.

#include "KyEventos.h"

#include <QList>
#include <QObject>

class Field;
class TFBaseAss;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class WizardPage;

class TPaginaTiposBilhete : public QObject {
    Q_OBJECT
public:
    TPaginaTiposBilhete(TFBaseAss* Form, const char* Subtitulo);

    WizardPage* pagTipoBilhete = nullptr;
    TKyClientDataSet* cdsTipoBilhete = nullptr;
    TKyDataSource* dtsTipoBilhete = nullptr;
    TKywwDBNavigator* navTipoBilhete = nullptr;
    TKywwNavButton* navTipoBilheteNovo = nullptr;
    TKywwNavButton* navTipoBilheteLimpar = nullptr;
    TKyDBGrid* grdTipoBilhete = nullptr;

    // The ids listed, a row being edited saved first.
    QList<int> Ids();
    // The type search into a new row or the current one.
    void LocalizarTipoBilhete(bool Novo);
    // "Deseja excluir todos registros?".
    void Limpar();
    void CodigoSetText(Field& Campo, const QString& Texto);

private:
    TKyEventos FEventos;
};
