#pragma once

// "Editor de Modelos de Contrato": the contract templates (ModeloContrato) edited in a rich-text
// editor that reads and writes their RTF (TextoRtf.h), with the merge field tree "Dados para
// Contrato" beside it: a name dragged from the tree onto the text is placed as "<<<name>>>"
// (MarcadoresContrato.h); groups are not dragged. Templates are read and written only in the
// database.

#include "KyEventos.h"
#include "uBase.h"

#include <QTreeWidget>

class QMimeData;
class TKyDataSource;
class TKyZDataSet;
class TKywwDBRichEdit;

// The tree of merge fields: only a name's node is dragged, as the text it is placed as.
class TArvoreMarcadores : public QTreeWidget {
    Q_OBJECT
public:
    explicit TArvoreMarcadores(QWidget* Pai = nullptr);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& Itens) const override;
};

class TFFatConEditorModeloContrato : public TFBase {
    Q_OBJECT
public:
    explicit TFFatConEditorModeloContrato(QWidget* AOwner = nullptr);

    TKyZDataSet* dsModelos = nullptr;
    TKyDataSource* dtsModelos = nullptr;
    TKywwDBRichEdit* rchContrato = nullptr;
    TArvoreMarcadores* tvwMarcadores = nullptr;

    void Preparar() override;
    // Today's date ("dddd, d' de 'MMMM' de 'yyyy") or the time ("hh Horas e mm Minutos") at the caret.
    void InserirData();
    void InserirHora();
    void Imprimir();

protected:
    void FormCreate() override;

private:
    TKyEventos FEventos; // the last member
};

TFFatConEditorModeloContrato* ExibirFatConEditorModeloContrato();
