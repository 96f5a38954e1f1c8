#pragma once

// "Formulários": the continuous-form layouts (the form's size in columns and lines, its line
// spacing, and the fields printed at each line and column with their fonts). "Clonar" copies a
// layout whole; "Exportar" and "Importar" carry one through the layout file (".for").

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

#include <QStringList>

#include <functional>

class TKyDBGrid;

class TFFormulario : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFFormulario(QWidget* AOwner = nullptr);

    WizardPage* pagCampo = nullptr;
    TKyZDataSet* dsCampo = nullptr;
    TKyDataSource* dtsCampo = nullptr;
    TKyDBGrid* grdCampo = nullptr;
    QAction* mniClonar = nullptr;
    QAction* mniExportar = nullptr;
    QAction* mniImportar = nullptr;

    // The file the user chooses in the save or open dialog starting in the program's "for" folder
    // (the program's folder without one); empty when cancelled. Tests replace it.
    std::function<QString(const QString& Titulo, bool Salvar)> EscolherArquivo;

    void Preparar() override;
    void navMestreLocalizarClick();
    void mniClonarClick();
    void mniExportarClick();
    void mniImportarClick();

protected:
    void FormCreate() override;

private:
    int formularioAtual() const;
    // The header list on the one layout of that id, current.
    void mostrar(int Formulario_Id);

    TKyEventos FEventos;
};

TFFormulario* ExibirFormulario();
