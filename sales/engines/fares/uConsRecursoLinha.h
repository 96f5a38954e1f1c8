#pragma once

// The resources of every line (a boarding-to-alighting journey sold as an origin-to-destination
// one) found by line, sections, situation or id, and kept from the list: one resource through the
// resource dialog, or every listed resource at once ("Ativar todos", "Desativar todos", "Tipo
// tarifa todos"), all of them or none in one transaction.

#include "uBaseAssMap.h"

class QAction;
class QMenu;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboEdit;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZDataSet;
class Variant;

class TFConsRecursoLinha : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsRecursoLinha(QWidget* AOwner = nullptr);
    ~TFConsRecursoLinha() override;

    WizardPage* pagRecurso = nullptr;
    TKyClientDataSet* cdsParametros = nullptr;
    TKyDataSource* dtsParametros = nullptr;
    TKyZDataSet* dsRecurso = nullptr;
    TKyDataSource* dtsRecurso = nullptr;
    TKyDBGrid* grdRecurso = nullptr;
    TKywwDBNavigator* navRecurso = nullptr;
    TKywwNavButton* navRecursoAtivar = nullptr;
    TKywwNavButton* navRecursoDesativar = nullptr;
    TKywwNavButton* navRecursoTipoTarifa = nullptr;
    QMenu* popRecurso = nullptr;
    QAction* mniExportar = nullptr;

    // Describes dsRecurso and reads every resource.
    void Preparar() override;
    // The resources the parameters select, the parameters' codes bound as values.
    void CarregarDados();
    // The field ("Ativo" or "TipoTarifa") set to the value in every listed resource.
    void AlterarRecursos(const QString& Campo, const Variant& Valor);

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void navRecursoAtivarClick();
    void navRecursoDesativarClick();
    void navRecursoTipoTarifaClick();
    void mniExportarClick();

protected:
    void FormCreate() override;

private:
    void prepararParametros();
    void edtLinha_CodigoButtonClick();
    void edtSecao_CodigoButtonClick(const QString& Papel);
    void edtIdRecursoButtonClick();
    // Origin and destination (or boarding and alighting) given and equal are refused.
    void verificarDiferentes(const char* Papel1, const char* Papel2);

    // The code edits of the origin, destination, boarding and alighting, in that order.
    TKyDBComboEdit* FCodigosSecao[4] = {};
};

TFConsRecursoLinha* ExibirConsRecursoLinha();
