#pragma once

// The company selection page of the statements ("Empresas"): a list of companies kept in memory
// while the form is open, each once (its key on Id refuses a second row of the same company), in
// the order of the name; a code typed into the grid is zero-filled and looked up, the cell's button
// opens the company search. A statement builds it into its wizard with one call and reads Ids() or
// Codigos() when it loads:
//   FEmpresas = new TPaginaEmpresas(this, {.Lista = "cdsEmpresa", .Navegador = "navEmpresaEmitente",
//                                          .Grade = "grdEmpresa"});
//   if (edtEmpresa_Codigo->Text().isEmpty()) p.Empresas = FEmpresas->Codigos();

#include "KyEventos.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Field;
class TFBaseAss;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class WizardPage;

struct TVarianteEmpresas {
    // The object names of the list, its source, navigator and grid.
    const char* Lista = "cdsEmpresa";
    const char* Fonte = "dtsEmpresa";
    const char* Navegador = "navEmpresa";
    const char* Grade = "grdEmpresa";
};

class TPaginaEmpresas : public QObject {
    Q_OBJECT
public:
    // Appends the page to the form's wizard.
    TPaginaEmpresas(TFBaseAss* Form, const TVarianteEmpresas& Variante = {});

    WizardPage* pagEmpresas = nullptr;
    TKyClientDataSet* cdsEmpresa = nullptr;
    TKyDataSource* dtsEmpresa = nullptr;
    TKywwDBNavigator* navEmpresa = nullptr;
    TKyDBGrid* grdEmpresa = nullptr;

    // What the list holds, a row being added or changed saved first (its errors reach the caller).
    QList<int> Ids();
    QStringList Codigos();

    // The company search into the current row (a new one when the list is empty).
    void BuscarEmpresa();
    // A typed code: the row of the company with that code zero-filled to 5, or "Empresa não
    // cadastrada ou inválida %s" with it, the cell unchanged; an empty text empties the row.
    void EmpresaCodigoSetText(Field& Campo, const QString& Texto);

private:
    TKyEventos FEventos;
};
