#include "uFatConEditorModeloContrato.h"

#include "Contratos.h"
#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KywwDBRichEdit.h"
#include "MarcadoresContrato.h"
#include "TextoRtf.h"
#include "uLayoutPagina.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace editorModelo {

void adicionar(QTreeWidgetItem* pai, QTreeWidget* arvore, const TMarcadorContrato& m)
{
    auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(arvore);
    item->setText(0, m.Nome);
    item->setData(0, Qt::UserRole, m.Grupo);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m.Grupo)
        f |= Qt::ItemIsDragEnabled;
    item->setFlags(f);
    for (const TMarcadorContrato& filho : m.Filhos)
        adicionar(item, arvore, filho);
}

} // namespace editorModelo

TArvoreMarcadores::TArvoreMarcadores(QWidget* Pai) : QTreeWidget(Pai)
{
    setHeaderLabel(QStringLiteral("Dados para Contrato"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    for (const TMarcadorContrato& m : MarcadoresContrato())
        editorModelo::adicionar(nullptr, this, m);
}

QMimeData* TArvoreMarcadores::mimeData(const QList<QTreeWidgetItem*>& Itens) const
{
    if (Itens.isEmpty() || Itens.first()->data(0, Qt::UserRole).toBool())
        return nullptr;
    auto* m = new QMimeData;
    m->setText(TextoMarcador(Itens.first()->text(0)));
    return m;
}

TFFatConEditorModeloContrato::TFFatConEditorModeloContrato(QWidget* AOwner) : TFBase(AOwner)
{
    setObjectName(QStringLiteral("FFatConEditorModeloContrato"));
    setWindowTitle(QStringLiteral("Editor de Modelos de Contrato"));
    resize(1000, 680);
    dsModelos = new TKyZDataSet(this);
    dsModelos->setObjectName(QStringLiteral("dsModelos"));
    if (DM)
        dsModelos->setConnection(&DM->Connection);
    dsModelos->setIdField(QStringLiteral("Id"));
    dtsModelos = new TKyDataSource(dsModelos, this);
    dtsModelos->setObjectName(QStringLiteral("dtsModelos"));

    auto* menus = new QMenuBar(this);
    QMenu* arquivo = menus->addMenu(QStringLiteral("&Arquivo"));
    QAction* imprimir = arquivo->addAction(QStringLiteral("Imprimir"));
    imprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction* sair = arquivo->addAction(QStringLiteral("Sair"));
    QMenu* inserir = menus->addMenu(QStringLiteral("Inserir"));
    QAction* data = inserir->addAction(QStringLiteral("Data"));
    data->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    QAction* hora = inserir->addAction(QStringLiteral("Hora"));
    hora->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    FEventos.Conectar(imprimir, &QAction::triggered, this, [this] { Imprimir(); });
    FEventos.Conectar(sair, &QAction::triggered, this, [this] { close(); });
    FEventos.Conectar(data, &QAction::triggered, this, [this] { InserirData(); });
    FEventos.Conectar(hora, &QAction::triggered, this, [this] { InserirHora(); });

    // clang-format off
    QWidget* painel = MontarControles(this, {
        {.Kind = ckNavigator, .Name = "navModelos"},
        {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Width = 40},
        {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 24, .Beside = true,
         .Items = {"Passagem Requisitada", "Viagem Especial", "Terceiros", "Venda de Veiculo", "Cliente com desconto"}},
        {.Kind = ckRichEdit, .Name = "rchContrato", .Field = "Contrato", .Into = &rchContrato},
    }, dtsModelos);
    // clang-format on
    tvwMarcadores = new TArvoreMarcadores(this);
    tvwMarcadores->setObjectName(QStringLiteral("tvwMarcadores"));
    tvwMarcadores->setMinimumWidth(260);
    // The tree beside the editor, in the window's layout the builder made.
    auto* janela = qobject_cast<QBoxLayout*>(layout());
    janela->removeWidget(painel);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(painel, 1);
    corpo->addWidget(tvwMarcadores);
    janela->addLayout(corpo, 1);
    janela->setMenuBar(menus);
    rchContrato->LerTexto = [](QTextDocument& d, const QString& texto) { LerRtf(texto, d); };
    rchContrato->EscreverTexto = [](const QTextDocument& d) { return EscreverRtf(d); };
    QTextCharFormat padrao;
    padrao.setFontFamilies({QStringLiteral("Times New Roman")});
    padrao.setFontPointSize(12);
    rchContrato->setCurrentCharFormat(padrao);
    rchContrato->setAcceptDrops(true);
}

void TFFatConEditorModeloContrato::FormCreate()
{
    TFBase::FormCreate();
    Preparar();
}

void TFFatConEditorModeloContrato::Preparar()
{
    TFBase::Preparar();
    dsModelos->Metadata().Describe(
        {.TableName = "ModeloContrato", .Order = "ModeloContrato.Id"},
        {
            {.FieldName = "Id", .Origin = "ModeloContrato.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Descricao",
             .Origin = "ModeloContrato.Descricao",
             .DataType = ftString,
             .DisplayLabel = "Descrição",
             .Flags = ffInsert | ffModify | ffRequired},
            {.FieldName = "Tipo",
             .Origin = "ModeloContrato.Tipo",
             .DataType = ftString,
             .DisplayLabel = "Tipo",
             .Flags = ffInsert | ffModify | ffRequired},
            {.FieldName = "Contrato",
             .Origin = "ModeloContrato.Contrato",
             .DataType = ftMemo,
             .Flags = ffInsert | ffModify},
        });
    dsModelos->Open();
}

void TFFatConEditorModeloContrato::InserirData()
{
    rchContrato->insertPlainText(QLocale(QLocale::Portuguese, QLocale::Brazil)
                                     .toString(QDate::currentDate(), QStringLiteral("dddd, d' de 'MMMM' de 'yyyy")));
}

void TFFatConEditorModeloContrato::InserirHora()
{
    const QTime t = QTime::currentTime();
    rchContrato->insertPlainText(t.toString(QStringLiteral("hh")) + QStringLiteral("Horas e ")
                                 + t.toString(QStringLiteral("mm")) + QStringLiteral(" Minutos"));
}

void TFFatConEditorModeloContrato::Imprimir()
{
    QPrinter impressora;
    impressora.setDocName(QStringLiteral("Contrato de Faturamento"));
    QPrintDialog dialogo(&impressora, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    rchContrato->document()->print(&impressora);
}

TFFatConEditorModeloContrato* ExibirFatConEditorModeloContrato()
{
    TFFatConEditorModeloContrato* f = ShowForm<TFFatConEditorModeloContrato>(nullptr);
    f->showMaximized();
    return f;
}
