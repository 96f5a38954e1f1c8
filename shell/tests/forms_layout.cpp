/*
 * Checks that a form can be declared as data: a sample vehicle registry is built from layout rows
 * and field descriptions, then driven through its widgets as a user would. The form's constructor
 * makes the datasets and controls, FormCreate ties the datasets to the wizard pages, and Preparar
 * describes the fields and opens the lookup. The fixture recreates the tables, shows the form and
 * gathers the errors that reach the application's handler, so a test can compare them with what it
 * expects. The last tests leave the form aside and build navigator buttons and control rows on a
 * bare widget.
 */
#include "forms_support.h"

#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "SqlConnection.h"
#include "KyZDataSet.h"
#include "uBaseAssDB.h"
#include "uLayoutPagina.h"

#include <QComboBox>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using K = TKyJvWizardButtonKind;

// Drops and recreates the tables, so ids start over and tests can rely on fixed ones. The single
// vehicle is Id 1: prefix 01001, garage 1, category 1, fuel 'D', active, acquired on 2020-03-05.
// VeiculoRevisao starts empty, and Prefixo is unique, so a test that adds a vehicle needs another
// prefix.
void resetVeiculos()
{
    KyTestDb::instance().exec({
        QStringLiteral("DROP TABLE IF EXISTS VeiculoRevisao"),
        QStringLiteral("DROP TABLE IF EXISTS VeiculoExemplo"),
        QStringLiteral("DROP TABLE IF EXISTS Garagem"),
        QStringLiteral("DROP TABLE IF EXISTS CategoriaVeiculo"),
        QStringLiteral("CREATE TABLE Garagem (Id INT PRIMARY KEY, Codigo VARCHAR(4), Nome VARCHAR(40))"),
        QStringLiteral("CREATE TABLE CategoriaVeiculo (Id INT PRIMARY KEY, Descricao VARCHAR(30))"),
        QStringLiteral(
            "CREATE TABLE VeiculoExemplo (Id INT AUTO_INCREMENT PRIMARY KEY, Prefixo VARCHAR(5) NOT NULL UNIQUE,"
            " Descricao VARCHAR(40) NOT NULL, Tipo VARCHAR(20), Garagem_Id INT, CategoriaVeiculo_Id INT,"
            " Combustivel CHAR(1), Ativo TINYINT NOT NULL, Aquisicao DATE, Observacao TEXT)"),
        QStringLiteral("CREATE TABLE VeiculoRevisao (Id INT AUTO_INCREMENT PRIMARY KEY, Veiculo_Id INT NOT NULL,"
                       " Data DATE, Km INT)"),
        QStringLiteral("INSERT INTO Garagem VALUES (1, '0010', 'Garagem Central'), (2, '0020', 'Garagem Norte')"),
        QStringLiteral("INSERT INTO CategoriaVeiculo VALUES (1, 'Convencional'), (2, 'Executivo')"),
        QStringLiteral("INSERT INTO VeiculoExemplo VALUES (1, '01001', 'RODOVIÁRIO', 'Rodoviário', 1, 1, 'D', 1,"
                       " '2020-03-05', NULL)"),
    });
}

// A vehicle registry declared as data: its vehicles on the first page, their services on the
// second.
class TFCadVeiculoExemplo : public TFBaseAssDB {
    Q_OBJECT
public:
    // The datasets and sources have to be created before the pages are laid out: the rows receive
    // dtsCategoria and dtsRevisao as plain pointers, which would still be null if these lines came
    // later. The fields themselves are described afterwards, in Preparar, so the controls are
    // bound here by field name alone.
    explicit TFCadVeiculoExemplo(QWidget* owner = nullptr) : TFBaseAssDB(owner)
    {
        setWindowTitle(QStringLiteral("Veículos"));
        dsRevisao = new TKyZDataSet(this);
        dsRevisao->setObjectName(QStringLiteral("dsRevisao"));
        dsRevisao->setConnection(&FormsDM().Connection);
        // Links the revisions to the current vehicle: Veiculo_Id follows the master's Id. A
        // revision added under vehicle 1 is stored with Veiculo_Id 1 although no control asks for
        // it.
        dsRevisao->setMasterSource(dtsMestre);
        dsRevisao->setMasterFields(QStringLiteral("Id"));
        dsRevisao->setDetailFields(QStringLiteral("Veiculo_Id"));
        dtsRevisao = new TKyDataSource(dsRevisao, this);
        dsCategoria = new TKyZDataSet(this);
        dsCategoria->setConnection(&FormsDM().Connection);
        dtsCategoria = new TKyDataSource(dsCategoria, this);

        // clang-format off
        MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Cadastro e manutenção de veículos.",
            .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
            .Rows = {
                {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Código", .Width = 6, .ReadOnly = true,
                 .TabStop = false},
                {.Kind = ckEdit, .Name = "edtPrefixo", .Field = "Prefixo", .Caption = "Prefixo",
                 .Hint = "Prefixo do veículo na frota", .Width = 6, .Beside = true, .StrZero = 5},
                {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true,
                 .CharCase = ecUpperCase},
                {.Kind = ckComboEdit, .Name = "edtGaragem_Codigo", .Field = "Garagem_Codigo", .Caption = "Garagem",
                 .Width = 6, .OnButtonClick = [this](QObject*) { edtGaragem_CodigoButtonClick(); }},
                {.Kind = ckEdit, .Name = "edtGaragem_Nome", .Field = "Garagem_Nome", .Beside = true, .ReadOnly = true,
                 .TabStop = false},
                {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 20,
                 .Items = {"Rodoviário", "Urbano", "Fretamento"}, .Style = csDropDownList},
                {.Kind = ckLookupComboBox, .Name = "cbxCategoria", .Field = "CategoriaVeiculo_Id", .Caption = "Categoria",
                 .Width = 20, .Beside = true, .ListSource = dtsCategoria, .KeyField = "Id", .ListField = "Descricao"},
                {.Kind = ckDatePicker, .Name = "edtAquisicao", .Field = "Aquisicao", .Caption = "Aquisição", .Width = 12},
                {.Kind = ckCheckBox, .Name = "chkAtivo", .Field = "Ativo", .Caption = "Ativo", .Beside = true},
                {.Kind = ckTabs, .Name = "tabExtras", .Rows = {
                    {.Kind = ckTab, .Name = "tabObservacao", .Caption = "Observação", .Rows = {
                        {.Kind = ckMemo, .Name = "memObservacao", .Field = "Observacao", .Caption = "Observação",
                         .Lines = 3},
                    }},
                    {.Kind = ckTab, .Name = "tabCombustivel", .Caption = "Combustível", .Rows = {
                        {.Kind = ckGroup, .Name = "grpCombustivel", .Caption = " Combustível ", .Rows = {
                            {.Kind = ckRadioGroup, .Name = "rgpCombustivel", .Field = "Combustivel", .Caption = "Tipo",
                             .Items = {"Diesel", "Elétrico"}, .Values = {"D", "E"}},
                        }},
                    }},
                }},
            }});
        // Source makes the rows of this page work on the revisions; the page above names none and
        // its controls are bound to dtsMestre. The returned page is kept because FormCreate links
        // it to its dataset, while pagMestre is already a member inherited from the base.
        pagRevisao = MontarPagina(this, {.Name = "pagRevisao", .Title = "Revisões", .Subtitle = "Revisões do veículo.",
            .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsRevisao,
            .Rows = {
                {.Kind = ckNavigator, .Name = "navRevisao",
                 .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                {.Kind = ckGrid, .Name = "grdRevisao"},
                {.Kind = ckButton, .Name = "btnVencidas", .Caption = "Revisões vencidas",
                 .Hint = "Revisões com mais de um ano", .OnChange = [this](QObject*) { btnVencidasClick(); }},
                {.Kind = ckButton, .Name = "btnApagar", .Caption = "Apagar", .Width = 10, .Beside = true,
                 .OnChange = [](QObject*) { throw Exception(QStringLiteral("Nada a apagar.")); }},
            }});
        // clang-format on
    }

    // Runs on the finished object, so the pages and datasets made by the constructor are already
    // there to be linked. The master page is linked with paPost alone, the detail page with paOpen
    // and paClose as well. Preparar comes last.
    void FormCreate() override
    {
        TFBaseAssDB::FormCreate();
        FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
        FPageLinks->Add(pagRevisao, {dsRevisao}, {paOpen, paClose, paPost});
        Preparar();
    }

    // The master's filter asks for a null primary key, which no row has, so the registry opens
    // empty until the user asks for all records. The join is a LEFT JOIN so that a vehicle without
    // a garage is still listed. Garagem_Codigo and Garagem_Nome come from the joined table; what
    // the vehicle's own row stores is Garagem_Id.
    void Preparar() override
    {
        // Two flag sets shared by the tables below: exigido is editado plus ffRequired. In the
        // master it goes to Prefixo, Descricao and Ativo, the columns that are NOT NULL in the
        // table besides the key. A column added as NOT NULL without a default needs it too, or the
        // server will be the one to refuse the row.
        const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
        const TKyMetaFieldFlags exigido = editado | ffRequired;
        // clang-format off
        dsMestre->Metadata().Describe(
            {.TableName = "VeiculoExemplo", .Joins = "LEFT JOIN Garagem ON Garagem.Id = VeiculoExemplo.Garagem_Id",
             .Filter = "VeiculoExemplo.Id IS NULL", .Order = "VeiculoExemplo.Prefixo"},
            {
                {.FieldName = "Id", .Origin = "VeiculoExemplo.Id", .DataType = ftInteger, .DisplayLabel = "Código", .Flags = ffKey | ffReadOnly},
                {.FieldName = "Prefixo", .Origin = "VeiculoExemplo.Prefixo", .DataType = ftString, .DisplayLabel = "Prefixo", .Flags = exigido},
                {.FieldName = "Descricao", .Origin = "VeiculoExemplo.Descricao", .DataType = ftString, .DisplayLabel = "Descrição", .Flags = exigido},
                {.FieldName = "Tipo", .Origin = "VeiculoExemplo.Tipo", .DataType = ftString, .DefaultValue = "Rodoviário", .Flags = editado},
                {.FieldName = "Garagem_Id", .Origin = "VeiculoExemplo.Garagem_Id", .DataType = ftInteger, .Flags = editado | ffHide},
                {.FieldName = "Garagem_Codigo", .Origin = "Garagem.Codigo", .DataType = ftString, .Flags = 0},
                {.FieldName = "Garagem_Nome", .Origin = "Garagem.Nome", .DataType = ftString, .Flags = ffReadOnly},
                {.FieldName = "CategoriaVeiculo_Id", .Origin = "VeiculoExemplo.CategoriaVeiculo_Id", .DataType = ftInteger, .Flags = editado},
                {.FieldName = "Combustivel", .Origin = "VeiculoExemplo.Combustivel", .DataType = ftString, .DefaultValue = "D", .Flags = editado},
                {.FieldName = "Ativo", .Origin = "VeiculoExemplo.Ativo", .DataType = ftInteger, .DefaultValue = 1, .Flags = exigido},
                {.FieldName = "Aquisicao", .Origin = "VeiculoExemplo.Aquisicao", .DataType = ftDate, .Flags = editado},
                {.FieldName = "Observacao", .Origin = "VeiculoExemplo.Observacao", .DataType = ftString, .Flags = editado},
            });
        // Veiculo_Id carries ffInsert without ffModify: it is written when the revision is created
        // and is not part of later updates. Data and Km accept NULL in the table, so it is this
        // description that makes them required.
        dsRevisao->Metadata().Describe({.TableName = "VeiculoRevisao", .Order = "VeiculoRevisao.Data"},
            {
                {.FieldName = "Id", .Origin = "VeiculoRevisao.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
                {.FieldName = "Veiculo_Id", .Origin = "VeiculoRevisao.Veiculo_Id", .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide},
                {.FieldName = "Data", .Origin = "VeiculoRevisao.Data", .DataType = ftDate, .DisplayLabel = "Data", .Flags = exigido},
                {.FieldName = "Km", .Origin = "VeiculoRevisao.Km", .DataType = ftInteger, .DisplayLabel = "Km", .Flags = exigido},
            });
        // Rows come in Id order, which the typing test relies on when it picks a category with the
        // arrow keys. The dataset is opened right here because cbxCategoria takes its list from
        // it.
        dsCategoria->Metadata().Describe({.TableName = "CategoriaVeiculo", .Order = "Id"},
            {
                {.FieldName = "Id", .DataType = ftInteger, .Flags = ffKey},
                {.FieldName = "Descricao", .DataType = ftString},
            });
        // clang-format on
        dsCategoria->Open();
    }

    // The search of a garage, as if the user had picked the second.
    void edtGaragem_CodigoButtonClick()
    {
        // The button can be pressed while the record is merely being browsed, and the fields take
        // values only in an editing state. A record already being inserted or edited is left as it
        // is.
        if (!dsMestre->IsEditing())
            dsMestre->Edit();
        // Garagem_Id is the value that gets saved; the code and the name keep the screen in step
        // with it. Garagem_Nome is described as read-only, hence ForceValue instead of an ordinary
        // assignment.
        dsMestre->FieldByName("Garagem_Id").setAsInteger(2);
        dsMestre->FieldByName("Garagem_Codigo").setAsString(QStringLiteral("0020"));
        dsMestre->ForceValue(QStringLiteral("Garagem_Nome"), QStringLiteral("Garagem Norte"));
    }

    // The button's command: counts the vehicle's revisions.
    void btnVencidasClick() { ++Vencidas; }

    // Times the button's command has run; the button test reads it after two clicks.
    int Vencidas = 0;
    // The constructor fills these pointers. The datasets and sources are created with the form as
    // their owner, so nothing here deletes them.
    WizardPage* pagRevisao = nullptr;
    TKyZDataSet* dsRevisao = nullptr;
    TKyDataSource* dtsRevisao = nullptr;
    TKyZDataSet* dsCategoria = nullptr;
    TKyDataSource* dtsCategoria = nullptr;
};

// Gives a test fresh tables and a handler that records errors instead of showing them. Since a
// failing command does not throw into the test, a test that expects success has to look at errors
// itself.
class LayoutRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormsDM();
        resetVeiculos();
        errors.clear();
        // The handler holds a pointer to this fixture, so TearDown must clear it before the
        // fixture is destroyed. It does so before freeing the forms, and an error raised while
        // they go away no longer lands in the list.
        ApplicationOnException = [this](const Exception& e) { errors << e.message(); };
    }
    void TearDown() override
    {
        ApplicationOnException = nullptr;
        FreeForms();
    }

    // Shows the registry with its records loaded, as the master's filter leaves it empty at first.
    // The window is made active because Qt gives keyboard focus to a widget only in the active
    // window, and zero-filling depends on focus moving from one control to another.
    TFCadVeiculoExemplo* open()
    {
        auto* form = ShowForm<TFCadVeiculoExemplo>();
        QApplication::setActiveWindow(form);
        form->mniMostrarTodosRegistros->trigger();
        return form;
    }
    // Searches all descendants by object name and type, so a control of another type under the
    // same name counts as missing. A miss fails the test but still returns null: ASSERT_TRUE
    // cannot be used in a function that returns a value. Callers that must not go on with null
    // assert the result themselves.
    template <typename T> static T* control(QWidget* form, const char* name)
    {
        T* c = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // Where the widget stands in the form.
    static QRect placed(QWidget* form, QWidget* w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); }

    // Messages in the order they reached the handler.
    QStringList errors;
};

} // namespace

// Reads vehicle 1 through the controls, so one pass covers the binding, the conversion to text and
// the placing. Positions are compared in the form's coordinates, because a widget's own geometry
// is relative to its parent.
TEST_F(LayoutRegistryTest, TheLayoutTableGivesNamedCaptionedBoundControlsInTabOrder)
{
    TFCadVeiculoExemplo* form = open();
    ProcessPending();

    // Each control of its kind, bound to its field of the master, with its own caption label.
    auto labelled = [&](TKyLabelled* c, QWidget* w, const QString& caption) {
        // The lambda serves several controls; the trace puts the control's name in a failure
        // message.
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(c->LabelCaption(), caption);
        // A row without a caption still has a label object, which stays hidden. edtGaragem_Nome is
        // that case, and its label's position is therefore not checked.
        EXPECT_EQ(c->Label()->isVisible(), !caption.isEmpty());
        if (!caption.isEmpty()) {
            const QRect label = placed(form, c->Label());
            const QRect control = placed(form, w);
            EXPECT_LE(label.bottom(), control.top()) << "the caption stands above its control";
            EXPECT_EQ(label.left(), control.left());
        }
        // indexOf gives -1 for a widget that the layout does not manage.
        EXPECT_TRUE(w->parentWidget()->layout() && w->parentWidget()->layout()->indexOf(w) >= 0) << "in a layout";
    };
    // One line per text control: its name, its field, its caption and the text expected for
    // vehicle 1. The last two lines show values that come from the joined garage.
    struct Edit {
        const char* name;
        const char* field;
        const char* caption;
        const char* shown;
    };
    for (const Edit& e : {Edit{"edtId", "Id", "Código", "1"}, Edit{"edtPrefixo", "Prefixo", "Prefixo", "01001"},
                          Edit{"edtDescricao", "Descricao", "Descrição", "RODOVIÁRIO"},
                          Edit{"edtGaragem_Codigo", "Garagem_Codigo", "Garagem", "0010"},
                          Edit{"edtGaragem_Nome", "Garagem_Nome", "", "Garagem Central"}}) {
        // edtGaragem_Codigo is found here as a TKyDBEdit and further down as a TKyDBComboEdit:
        // findChild accepts derived classes, so the common checks cover it too.
        auto* c = control<TKyDBEdit>(form, e.name);
        ASSERT_TRUE(c);
        labelled(c, c, QString::fromUtf8(e.caption));
        EXPECT_EQ(c->DataSource(), form->dtsMestre) << e.name;
        EXPECT_EQ(c->DataField(), QString::fromUtf8(e.field));
        EXPECT_EQ(c->Text(), QString::fromUtf8(e.shown)) << e.name;
    }
    auto* codigo = control<TKyDBComboEdit>(form, "edtGaragem_Codigo");
    EXPECT_TRUE(codigo->ButtonVisible());
    EXPECT_EQ(control<TKyDBEdit>(form, "edtPrefixo")->StrZero(), 5);
    EXPECT_EQ(control<TKyDBEdit>(form, "edtPrefixo")->toolTip(), QStringLiteral("Prefixo do veículo na frota"));
    EXPECT_TRUE(control<TKyDBEdit>(form, "edtGaragem_Nome")->ReadOnly());

    auto* tipo = control<TKyDBComboBox>(form, "cbxTipo");
    labelled(tipo, tipo, QStringLiteral("Tipo"));
    EXPECT_EQ(tipo->Items(), (QStringList{"Rodoviário", "Urbano", "Fretamento"}));
    EXPECT_EQ(tipo->Style(), csDropDownList);
    EXPECT_EQ(tipo->Text(), QStringLiteral("Rodoviário"));
    auto* categoria = control<TKyDBLookupComboBox>(form, "cbxCategoria");
    labelled(categoria, categoria, QStringLiteral("Categoria"));
    // The field holds 1; the control shows the Descricao of the category with that Id.
    EXPECT_EQ(categoria->Text(), QStringLiteral("Convencional"));
    auto* aquisicao = control<TKywwDBDateTimePicker>(form, "edtAquisicao");
    labelled(aquisicao, aquisicao, QStringLiteral("Aquisição"));
    // Stored as 2020-03-05 and shown with the day first.
    EXPECT_EQ(aquisicao->Text(), QStringLiteral("05/03/2020"));
    auto* memo = control<TKyDBMemo>(form, "memObservacao");
    EXPECT_EQ(memo->LabelCaption(), QStringLiteral("Observação"));
    EXPECT_EQ(memo->DataField(), QStringLiteral("Observacao"));
    auto* ativo = control<TKyDBCheckBox>(form, "chkAtivo");
    EXPECT_EQ(ativo->text(), QStringLiteral("Ativo"));
    EXPECT_TRUE(ativo->isChecked()) << "a yes/no column holds 1";
    auto* combustivel = control<TKyDBRadioGroup>(form, "rgpCombustivel");
    EXPECT_EQ(combustivel->title(), QStringLiteral("Tipo"));
    // The column holds 'D', the first entry of Values, so the button at index 0, Diesel, is the
    // one chosen.
    EXPECT_EQ(combustivel->ItemIndex(), 0);
    EXPECT_EQ(control<TKyGroupBox>(form, "grpCombustivel")->title(), QStringLiteral(" Combustível "));
    EXPECT_TRUE(combustivel->isAncestorOf(combustivel->Button(0)));

    // Beside: on the line of the row before, to its right; a row of width 0 takes what is left.
    auto* id = control<TKyDBEdit>(form, "edtId");
    auto* prefixo = control<TKyDBEdit>(form, "edtPrefixo");
    auto* descricao = control<TKyDBEdit>(form, "edtDescricao");
    auto* nome = control<TKyDBEdit>(form, "edtGaragem_Nome");
    EXPECT_EQ(placed(form, prefixo).top(), placed(form, id).top());
    EXPECT_GT(placed(form, prefixo).left(), placed(form, id).right());
    EXPECT_GT(placed(form, descricao).left(), placed(form, prefixo).right());
    // Without Beside a row starts a new line, so the garage code falls below the id.
    EXPECT_GT(placed(form, codigo).top(), placed(form, id).bottom());
    EXPECT_EQ(placed(form, nome).top(), placed(form, codigo).top()) << "level although only one has a caption";
    // edtGaragem_Nome gives no Width and fills the line. edtGaragem_Codigo and edtId both ask for
    // 6, so what the first has over the second is its button.
    EXPECT_GT(nome->width(), codigo->width());
    EXPECT_GT(codigo->width(), id->width()) << "the same room for the text, and the button beside it";

    // The pages and the tab set.
    EXPECT_EQ(form->pagMestre->title(), QStringLiteral("Principal"));
    EXPECT_EQ(form->pagMestre->subtitle(), QStringLiteral("Cadastro e manutenção de veículos."));
    // Two pages in all: the table named pagMestre filled the inherited page, as its title above
    // shows, and the second table added pagRevisao after it. The count is fatal because page 1 is
    // read next.
    ASSERT_EQ(form->Assistente->pageCount(), 2);
    EXPECT_EQ(form->Assistente->page(1), form->pagRevisao);
    EXPECT_EQ(form->pagRevisao->objectName(), QStringLiteral("pagRevisao"));
    EXPECT_EQ(form->pagRevisao->title(), QStringLiteral("Revisões"));
    EXPECT_EQ(form->pagRevisao->visibleButtons(), (WizardButtons{K::Back, K::Cancel}));
    auto* tabs = control<QTabWidget>(form, "tabExtras");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Observação"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Combustível"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->widget(1)->objectName(), QStringLiteral("tabCombustivel"));
    EXPECT_EQ(control<TKyDBGrid>(form, "grdRevisao")->DataSource(), form->dtsRevisao);

    // Tab goes down the rows, into the tab set, and passes over what is not typed into.
    const QStringList names{"edtId",           "edtPrefixo", "edtDescricao",  "edtGaragem_Codigo",
                            "edtGaragem_Nome", "cbxTipo",    "cbxCategoria",  "edtAquisicao",
                            "chkAtivo",        "tabExtras",  "memObservacao", "rgpCombustivel"};
    // Twelve names go in and ten come back: edtId and edtGaragem_Nome have TabStop off.
    // rgpCombustivel is listed although its tab is not the current one.
    EXPECT_EQ(tabOrderOf(form, names),
              (QStringList{"edtPrefixo", "edtDescricao", "edtGaragem_Codigo", "cbxTipo", "cbxCategoria", "edtAquisicao",
                           "chkAtivo", "tabExtras", "memObservacao", "rgpCombustivel"}));

    // A tab outside a tab set is a mistake of the table.
    EXPECT_THROW(MontarPagina(form, {.Name = "pagErrada", .Rows = {{.Kind = ckTab, .Name = "tabSolta"}}}), Exception);
    // The exception above went straight to the caller and not through the application's handler,
    // so the list must still be empty.
    EXPECT_TRUE(errors.isEmpty());
}

// Fills in a new vehicle through the widgets and reads the saved row back with a separate query,
// so a value that is shown but never written to its field is caught.
TEST_F(LayoutRegistryTest, TypingIntoTheControlsAndSavingWritesTheRow)
{
    TFCadVeiculoExemplo* form = open();
    form->navMestreNovo->click();
    ASSERT_EQ(form->dsMestre->State(), TDataSetState::dsInsert);
    auto* tipo = control<TKyDBComboBox>(form, "cbxTipo");
    auto* ativo = control<TKyDBCheckBox>(form, "chkAtivo");
    auto* combustivel = control<TKyDBRadioGroup>(form, "rgpCombustivel");
    // These values come from DefaultValue in Preparar, applied when the insert starts: Rodoviário,
    // 1 and 'D'.
    EXPECT_EQ(tipo->Text(), QStringLiteral("Rodoviário")) << "the defaults of the field table";
    EXPECT_TRUE(ativo->isChecked());
    EXPECT_EQ(combustivel->ItemIndex(), 0);

    auto* prefixo = control<TKyDBEdit>(form, "edtPrefixo");
    auto* descricao = control<TKyDBEdit>(form, "edtDescricao");
    prefixo->setFocus();
    // Two digits are typed into a field with StrZero 5. The zeros are added when focus leaves, so
    // the next control has to take focus before the text is compared: "12" becomes "00012".
    typeText(prefixo->Editor(), QStringLiteral("12"));
    descricao->setFocus();
    EXPECT_EQ(prefixo->Text(), QStringLiteral("00012")) << "zero-filled on leaving";
    // Typed in lower case; ecUpperCase has to raise the accented letter as well, which gives
    // ÔNIBUS LEITO in the saved row.
    typeText(descricao->Editor(), QStringLiteral("ônibus leito"));
    // Runs edtGaragem_CodigoButtonClick, which puts garage 2 in the record. The record is already
    // being inserted, so Edit is not called.
    control<TKyDBComboEdit>(form, "edtGaragem_Codigo")->Button()->click();
    EXPECT_EQ(control<TKyDBEdit>(form, "edtGaragem_Nome")->Text(), QStringLiteral("Garagem Norte"));
    // The default is the first item, so two steps down go through Urbano to Fretamento.
    QTest::keyClick(tipo->ComboBox(), Qt::Key_Down);
    QTest::keyClick(tipo->ComboBox(), Qt::Key_Down);
    auto* categoria = control<TKyDBLookupComboBox>(form, "cbxCategoria");
    // The category has no default. The first step down selects Convencional and the second
    // Executivo, whose Id 2 is what the row must hold.
    QTest::keyClick(categoria->ComboBox(), Qt::Key_Down);
    QTest::keyClick(categoria->ComboBox(), Qt::Key_Down);
    auto* aquisicao = control<TKywwDBDateTimePicker>(form, "edtAquisicao");
    aquisicao->setFocus();
    // Both 5 and 3 are valid months, so a swap of day and month would not be refused; the
    // comparison with 5 March 2024 further down is what would reveal it.
    typeText(aquisicao, QStringLiteral("05/03/2024"));
    ativo->setFocus();
    // The default is checked, so one click turns the 1 into 0.
    ativo->click();
    control<QTabWidget>(form, "tabExtras")->setCurrentIndex(1);
    combustivel->Button(1)->click();
    // The memo is on the first tab, which is no longer the current one; its text still has to end
    // up in the field.
    typeText(control<TKyDBMemo>(form, "memObservacao")->Memo(), QStringLiteral("Revisar freios"));
    form->navMestreSalvar->click();
    ProcessPending();
    // A refused save would reach the handler rather than throw here, so the list is checked first
    // and printed to show the cause.
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsBrowse);

    auto q = KyOpenQuery(FormsDM().Connection,
                         QStringLiteral("SELECT Descricao, Tipo, Garagem_Id, CategoriaVeiculo_Id, Aquisicao, Ativo,"
                                        " Combustivel, Observacao FROM VeiculoExemplo WHERE Prefixo = :Prefixo"),
                         {{"Prefixo", QStringLiteral("00012")}});
    // Fatal, because the fields below are read from that single row.
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("Descricao").AsString(), QStringLiteral("ÔNIBUS LEITO"));
    EXPECT_EQ(q->FieldByName("Tipo").AsString(), QStringLiteral("Fretamento"));
    EXPECT_EQ(q->FieldByName("Garagem_Id").AsInteger(), 2);
    EXPECT_EQ(q->FieldByName("CategoriaVeiculo_Id").AsInteger(), 2);
    EXPECT_EQ(q->FieldByName("Aquisicao").AsDateTime(), TDateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(q->FieldByName("Ativo").AsInteger(), 0);
    EXPECT_EQ(q->FieldByName("Combustivel").AsString(), QStringLiteral("E"));
    EXPECT_EQ(q->FieldByName("Observacao").AsString(), QStringLiteral("Revisar freios"));
}

// Follows the wizard and the navigator through the states of a record: nothing loaded, browsing,
// changed, saved on closing, and then a detail row added under the same vehicle.
TEST_F(LayoutRegistryTest, TheDeclaredRegistryFollowsTheRegistryRules)
{
    // Calls ShowForm directly instead of open(), since the state before any record is loaded is
    // what gets checked first.
    auto* form = ShowForm<TFCadVeiculoExemplo>();
    EXPECT_FALSE(form->pagRevisao->isPageEnabled()) << "opens empty";
    // Without a vehicle there is nothing to attach revisions to, so both the detail page and the
    // way to it are disabled until records are loaded.
    EXPECT_FALSE(form->Assistente->button(K::Next)->isEnabled());
    form->mniMostrarTodosRegistros->trigger();
    EXPECT_TRUE(form->pagRevisao->isPageEnabled());
    EXPECT_TRUE(form->navMestreAlterar->isEnabled());
    // Browsing leaves nothing to save; the button is expected to turn on with the edit below.
    EXPECT_FALSE(form->navMestreSalvar->isEnabled());

    // A click writes the field at once: the record is in edit, and leaving asks to save it.
    control<TKyDBCheckBox>(form, "chkAtivo")->click();
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(form->navMestreSalvar->isEnabled());
    {
        KyMessageResponder responder{mrYes};
        // A QPointer becomes null when its object is destroyed, which shows that closing also
        // deletes the form. The plain pointer is stale from then on and is given a new form before
        // its next use.
        QPointer<TFCadVeiculoExemplo> closing = form;
        form->close();
        ProcessPending();
        ASSERT_EQ(responder.shown().size(), 1);
        EXPECT_EQ(responder.shown()[0].text, QStringLiteral("Deseja salvar as alterações?"));
        EXPECT_TRUE(closing.isNull());
    }
    // Vehicle 1 started with Ativo 1; the click made it 0 and the answer "yes" stored it.
    EXPECT_EQ(FormsDM().ZMisc.Count(QStringLiteral("VeiculoExemplo"), QStringLiteral("Id = 1 AND Ativo = 0")), 1);

    // The detail page's navigator shows the buttons of its row and works on the detail.
    form = open();
    form->Assistente->clickButton(K::Next);
    ASSERT_EQ(form->Assistente->activePage(), form->pagRevisao);
    // nbsFirst is not among the row's Buttons, so the button exists but is hidden: control() would
    // fail if it were missing. The names are formed from the navigator's name plus a suffix.
    EXPECT_FALSE(control<TKywwNavButton>(form, "navRevisaoPrimeiro")->isVisibleTo(form));
    auto* novo = control<TKywwNavButton>(form, "navRevisaoNovo");
    EXPECT_TRUE(novo->isVisibleTo(form));
    novo->click();
    ASSERT_EQ(form->dsRevisao->State(), TDataSetState::dsInsert);
    // Both required fields are filled through the dataset. Veiculo_Id is left alone on purpose,
    // and the count below looks for it as 1, which proves the master-detail link.
    form->dsRevisao->FieldByName("Data").setAsDateTime(TDateTime::fromDate(2024, 6, 1));
    form->dsRevisao->FieldByName("Km").setAsInteger(120000);
    control<TKywwNavButton>(form, "navRevisaoSalvar")->click();
    ProcessPending();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FormsDM().ZMisc.Count(QStringLiteral("VeiculoRevisao"), QStringLiteral("Veiculo_Id = 1 AND Km = 120000")),
              1);
    // The table started empty, so the grid must show exactly the new revision.
    EXPECT_EQ(control<TKyDBGrid>(form, "grdRevisao")->model()->rowCount(), 1);
}

// Clicks one button whose command succeeds and one whose command throws. The second error must
// come out in the application's handler and not escape from click().
TEST_F(LayoutRegistryTest, AButtonRowRunsItsCommandAndItsErrorReachesTheUser)
{
    TFCadVeiculoExemplo* form = open();
    form->Assistente->clickButton(K::Next);
    auto* vencidas = control<TKyButton>(form, "btnVencidas");
    auto* apagar = control<TKyButton>(form, "btnApagar");
    ASSERT_TRUE(vencidas && apagar);
    EXPECT_EQ(vencidas->text(), QStringLiteral("Revisões vencidas"));
    EXPECT_EQ(vencidas->toolTip(), QStringLiteral("Revisões com mais de um ano"));
    EXPECT_TRUE(vencidas->isVisibleTo(form));
    // Beside the row before, on the same line.
    EXPECT_EQ(placed(form, apagar).top(), placed(form, vencidas).top());
    // Only btnApagar is marked Beside; btnVencidas opens the line.
    EXPECT_GT(placed(form, apagar).left(), placed(form, vencidas).right());
    vencidas->click();
    vencidas->click();
    EXPECT_EQ(form->Vencidas, 2);
    apagar->click();
    ProcessPending();
    // Comparing the whole list also shows that the two earlier clicks reported nothing.
    EXPECT_EQ(errors, QStringList{QStringLiteral("Nada a apagar.")});
}

// A screen's own navigator buttons: first or appended, hint and picture only when given, the
// caption beside the picture when asked, each running its command.
TEST(LayoutNavigatorButtonTest, TheButtonStandsWhereAskedWithItsHintPictureAndCommand)
{
    // Owns the navigator and, through it, the buttons, so they are destroyed when the test ends.
    QWidget tela;
    auto* nav = new TKywwDBNavigator(&tela);
    int novas = 0, limpezas = 0;
    TKywwNavButton* nova = BotaoNavegador(
        nav, {.Name = "navNova", .Caption = "Nova", .Icon = QStyle::SP_FileIcon, .First = true, .OnClick = [&] {
                  ++novas;
              }});
    TKywwNavButton* limpar = BotaoNavegador(nav, {.Name = "navLimpar",
                                                  .Caption = "Limpar",
                                                  .Hint = "Excluir todos registros",
                                                  .TextBeside = true,
                                                  .OnClick = [&] { ++limpezas; }});
    // Given neither a command nor a picture nor a hint, to check that these can be left out.
    TKywwNavButton* semComando = BotaoNavegador(nav, {.Name = "navNada", .Caption = "Nada"});

    EXPECT_EQ(nova->objectName(), QStringLiteral("navNova"));
    EXPECT_EQ(nova->text(), QStringLiteral("Nova"));
    // Index 0 puts the new button ahead of the navigator's own, while the one made without First
    // comes later in the layout.
    EXPECT_EQ(nav->layout()->indexOf(nova), 0);
    EXPECT_GT(nav->layout()->indexOf(limpar), nav->layout()->indexOf(nova));
    EXPECT_FALSE(nova->icon().isNull());
    EXPECT_TRUE(limpar->icon().isNull());
    EXPECT_TRUE(nova->toolTip().isEmpty());
    EXPECT_EQ(limpar->toolTip(), QStringLiteral("Excluir todos registros"));
    EXPECT_EQ(limpar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_NE(nova->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    nova->click();
    limpar->click();
    limpar->click();
    // A button without a command must accept a click and do nothing; the counts below belong to
    // the other two.
    semComando->click();
    EXPECT_EQ(novas, 1);
    EXPECT_EQ(limpezas, 2);
}

// Buttons asked before the refresh button sit between the navigator's own, in the order made,
// with their hint and command; one not asked so still goes after them all.
TEST(LayoutNavigatorButtonTest, ButtonsBeforeRefreshSitAmongTheNavigatorsOwn)
{
    QWidget tela;
    auto* nav = new TKywwDBNavigator(&tela);
    int filtros = 0;
    // The lambda holds a reference to filtros, which has to outlive the clicks.
    TKywwNavButton* filtrar = BotaoNavegador(nav, {.Name = "navFiltrar",
                                                   .Caption = "Filtrar",
                                                   .Icon = QStyle::SP_FileDialogDetailedView,
                                                   .Hint = "Filtrar datas",
                                                   .BeforeRefresh = true,
                                                   .OnClick = [&] { ++filtros; }});
    TKywwNavButton* depois = BotaoNavegador(nav, {.Name = "navDepois", .Caption = "Depois"});
    // Made after navDepois yet expected before the refresh button: the flag decides the side, and
    // the order of creation counts among buttons with the same flag.
    TKywwNavButton* periodo = BotaoNavegador(nav, {.Name = "navPeriodo", .Caption = "Período", .BeforeRefresh = true});

    QLayout* linha = nav->layout();
    // Read after all the buttons are in, because an insertion before refresh moves it along. If
    // refresh were at 9, the post button would be at 6, filtrar at 7 and periodo at 8.
    const int atualizar = linha->indexOf(nav->Button(nbsRefresh));
    EXPECT_EQ(linha->indexOf(nav->Button(nbsPost)), atualizar - 3);
    EXPECT_EQ(linha->indexOf(filtrar), atualizar - 2);
    EXPECT_EQ(linha->indexOf(periodo), atualizar - 1);
    EXPECT_GT(linha->indexOf(depois), atualizar);
    EXPECT_EQ(filtrar->toolTip(), QStringLiteral("Filtrar datas"));
    EXPECT_FALSE(filtrar->icon().isNull());
    filtrar->click();
    EXPECT_EQ(filtros, 1);
}

// A page's button row keeps its own width beside a row that takes the rest of the line, and runs
// its command; a handler of the screen is its event through EventoDe.
TEST(LayoutNavigatorButtonTest, AButtonRowKeepsItsWidthAndRunsItsCommand)
{
    // A plain local struct without Q_OBJECT is enough: EventoDe takes an ordinary member function,
    // not a slot.
    struct TTela : QWidget {
        int Gerados = 0;
        void Gerar() { ++Gerados; }
    } tela;
    // Filled through Into as the rows are built. They start null so that a row that did not
    // deliver its control is caught by the assertion below.
    TKyButton* gerar = nullptr;
    TKyButton* outro = nullptr;
    TKyEdit* nome = nullptr;
    // The first row gives no Kind and yields a TKyEdit; without a Width it takes what the button
    // beside it leaves. The last row is not Beside, so it goes on a line of its own, and it spells
    // out the button kind that LinhaBotao supplies for the row before.
    MontarControles(&tela, {{.Name = "edtNome", .Caption = "Nome", .Into = &nome},
                            LinhaBotao({.Name = "btnGerar", .Caption = "Gerar", .Beside = true, .Into = &gerar},
                                       [&tela] { tela.Gerar(); }),
                            {.Kind = ckButton,
                             .Name = "btnOutro",
                             .Caption = "Outro",
                             .OnChange = EventoDe(&tela, &TTela::Gerar),
                             .Into = &outro}});
    // The widget is made much wider than the button needs, and it must be shown with its events
    // processed before the widths are read, as the layout settles them then.
    tela.resize(800, 200);
    tela.show();
    ProcessPending();
    ASSERT_TRUE(gerar && outro && nome);
    // At its size hint the button has not been stretched, and the comparison that follows shows
    // the spare width went to the edit.
    EXPECT_EQ(gerar->width(), gerar->sizeHint().width());
    EXPECT_GT(nome->width(), gerar->width());
    gerar->click();
    outro->click();
    // One click came through the lambda given to LinhaBotao and one through EventoDe; both end in
    // the same method on tela.
    EXPECT_EQ(tela.Gerados, 2);
}

#include "forms_layout.moc"
