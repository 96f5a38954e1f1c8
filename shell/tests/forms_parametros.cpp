#include "forms_support.h"
#include "search_support.h"

#include "DateTime.h"
#include "Exception.h"
#include "KyComCtrls.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyMask.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uBaseDlg.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uMsgDadosDlg.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace parametros {

// A parameter page declared as data: every kind of unbound control, each handed to its member.
class TFParametrosExemplo : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFParametrosExemplo(QWidget* owner = nullptr) : TFBaseDlg(owner)
    {
        setWindowTitle(QStringLiteral("Parâmetros"));
        // clang-format off
        MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros", .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha",
                              .OnButtonClick = [this](QObject*) { ++Buscas; }, .StrZero = 5,
                              .MaxLength = 5, .Into = &edtLinha_Codigo},
                             "edtLinha_Nome", &edtLinha_Nome),
            {{.Kind = ckEdit, .Name = "edtQuantidade", .Caption = "Quantidade", .Width = 6,
              .DataType = dtInteger, .Default = "12", .OnValidate = [this](QObject*) { ++Validacoes; },
              .Into = &edtQuantidade},
             {.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 10, .Beside = true,
              .Items = {"Ida", "Volta"}, .Style = csDropDownList, .Default = 1,
              .OnChange = [this](QObject*) { ++Mudancas; }, .Into = &cbxSentido},
             {.Kind = ckComboBox, .Name = "cbxTipo", .Caption = "Tipo", .Width = 12, .Beside = true,
              .Items = {"Comparativo", "Agência"}, .Default = "Agência", .Into = &cbxTipo}},
            LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Caption = "Até", .Into = &edtDataFinal}),
            {{.Kind = ckDatePicker, .Name = "edtDataVenda", .Caption = "Data da venda", .Width = 10,
              .Default = TDateTime::fromDate(2024, 5, 17), .Into = &edtDataVenda},
             {.Kind = ckDateTimePicker, .Name = "edtDataViagem", .Caption = "Data da viagem", .Width = 10,
              .Beside = true, .Default = TDateTime::fromDate(2024, 6, 1), .Into = &edtDataViagem},
             {.Kind = ckCheckBox, .Name = "chkTaxa", .Caption = "Incluir a taxa de embarque", .Default = true,
              .Into = &chkTaxa},
             {.Kind = ckRadioGroup, .Name = "rgpOpcao", .Caption = "Opção", .Items = {"Km", "Tempo"},
              .ItemNames = {"rbKm", "rbTempo"}, .Default = 1, .Columns = 2,
              .OnChange = [this](QObject*) { ++Mudancas; }, .Into = &rgpOpcao},
             {.Kind = ckMemo, .Name = "memObservacao", .Caption = "Observação", .Default = "Nada", .Lines = 3,
              .Into = &memObservacao},
             LinhaSimNao({.Name = "cbxTemSeguro", .Caption = "Tem seguro?", .Into = &cbxTemSeguro}),
             LinhaSimNao({.Name = "cbxAtivo", .Caption = "Ativo", .Beside = true, .Into = &cbxAtivo}, true),
             {.Kind = ckLabel, .Name = "lblAviso", .Caption = "F2 - Dependentes", .Into = &lblAviso},
             {.Kind = ckSpinEdit, .Name = "edtMinutos", .Caption = "Minutos", .Width = 6, .Default = 15,
              .Into = &edtMinutos}},
        })});
        // clang-format on
    }

    int Buscas = 0;
    int Validacoes = 0;
    int Mudancas = 0;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Nome = nullptr;
    TKyEdit* edtQuantidade = nullptr;
    TKyComboBox* cbxSentido = nullptr;
    TKyComboBox* cbxTipo = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKywwDBDateTimePicker* edtDataVenda = nullptr;
    TKyDateTimePicker* edtDataViagem = nullptr;
    TKyCheckBox* chkTaxa = nullptr;
    TKyRadioGroup* rgpOpcao = nullptr;
    TKyMemo* memObservacao = nullptr;
    TKyComboBox* cbxTemSeguro = nullptr;
    TKyComboBox* cbxAtivo = nullptr;
    QLabel* lblAviso = nullptr;
    TKySpinEdit* edtMinutos = nullptr;
};

class ParametrosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        errors.clear();
        ApplicationOnException = [this](const Exception& e) { errors << e.message(); };
    }
    void TearDown() override
    {
        ApplicationOnException = nullptr;
        FreeForms();
    }

    static QRect onForm(QWidget* form, QWidget* w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); }

    QStringList errors;
};

// The characters of a control's width: each holds a digit (a combo box's arrow aside).
int charsOf(const QWidget* w, bool combo = false)
{
    const QFontMetrics fm(w->font());
    const int seta = combo ? w->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4 : 0;
    return (w->width() - 8 - seta) / std::max(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')));
}

TEST_F(ParametrosTest, RowsWithoutAFieldGiveTheUnboundControlOfTheirKindInTheirMember)
{
    auto* form = ShowForm<TFParametrosExemplo>();
    ProcessPending();

    // Each member holds the control of that name, of the unbound class, captioned as its row says.
    struct Caso {
        QWidget* member;
        const char* name;
        const char* caption;
    };
    for (const Caso& c :
         {Caso{form->edtLinha_Codigo, "edtLinha_Codigo", "Linha"}, Caso{form->edtLinha_Nome, "edtLinha_Nome", ""},
          Caso{form->edtQuantidade, "edtQuantidade", "Quantidade"}, Caso{form->cbxSentido, "cbxSentido", "Sentido"},
          Caso{form->edtDataInicial, "edtDataInicial", "Data inicial"}, Caso{form->edtDataFinal, "edtDataFinal", "Até"},
          Caso{form->edtDataVenda, "edtDataVenda", "Data da venda"},
          Caso{form->edtDataViagem, "edtDataViagem", "Data da viagem"},
          Caso{form->memObservacao, "memObservacao", "Observação"},
          Caso{form->cbxTemSeguro, "cbxTemSeguro", "Tem seguro?"}, Caso{form->edtMinutos, "edtMinutos", "Minutos"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.member);
        EXPECT_EQ(form->findChild<QWidget*>(QLatin1String(c.name)), c.member);
        auto* labelled = dynamic_cast<TKyLabelled*>(c.member);
        ASSERT_TRUE(labelled);
        EXPECT_EQ(labelled->LabelCaption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(labelled->Label()->isVisible(), *c.caption != 0);
    }
    EXPECT_FALSE(qobject_cast<TKyDBEdit*>(static_cast<QWidget*>(form->edtQuantidade)));
    EXPECT_TRUE(form->edtDataVenda->DataField().isEmpty() && !form->edtDataVenda->DataSource());
    EXPECT_EQ(form->chkTaxa->text(), QStringLiteral("Incluir a taxa de embarque"));
    EXPECT_EQ(form->rgpOpcao->title(), QStringLiteral("Opção"));
    EXPECT_EQ(form->lblAviso->text(), QStringLiteral("F2 - Dependentes"));
    EXPECT_TRUE(qobject_cast<TKyLabel*>(form->lblAviso));

    // What a field would give a bound edit, the row gives: type, length, zero fill.
    EXPECT_EQ(form->edtQuantidade->DataType(), dtInteger);
    EXPECT_EQ(form->edtLinha_Codigo->StrZero(), 5);
    EXPECT_EQ(form->edtLinha_Codigo->MaxLength(), 5);
    EXPECT_EQ(form->edtDataInicial->DataType(), dtDate);
    EXPECT_EQ(form->cbxSentido->Style(), csDropDownList);

    // The first values: text, item index or text, date, checked state.
    EXPECT_EQ(form->edtQuantidade->Text(), QStringLiteral("12"));
    EXPECT_TRUE(form->edtLinha_Codigo->Text().isEmpty());
    EXPECT_EQ(form->cbxSentido->Text(), QStringLiteral("Volta"));
    EXPECT_EQ(form->cbxTipo->Text(), QStringLiteral("Agência"));
    EXPECT_EQ(form->edtDataVenda->Text(), QStringLiteral("17/05/2024"));
    EXPECT_EQ(form->edtDataViagem->Date(), TDateTime::fromDate(2024, 6, 1));
    EXPECT_TRUE(form->chkTaxa->isChecked());
    EXPECT_EQ(form->rgpOpcao->ItemIndex(), 1);
    EXPECT_EQ(form->memObservacao->Text(), QStringLiteral("Nada"));
    EXPECT_EQ(form->edtMinutos->Value(), 15);
    const QList<QRadioButton*> opcoes = form->rgpOpcao->findChildren<QRadioButton*>();
    ASSERT_EQ(opcoes.size(), 2);
    EXPECT_EQ(opcoes[0]->y(), opcoes[1]->y()) << "two columns";
    // The group's buttons carry the names the row gives them, in the order of its items.
    EXPECT_EQ(form->findChild<QRadioButton*>(QStringLiteral("rbKm")), form->rgpOpcao->Button(0));
    EXPECT_EQ(form->findChild<QRadioButton*>(QStringLiteral("rbTempo")), form->rgpOpcao->Button(1));
    EXPECT_TRUE(form->rgpOpcao->Button(1)->isChecked());
    EXPECT_FALSE(form->rgpOpcao->Button(2));

    // Widths are the rows' characters (a search or calendar button beside the text); the name
    // beside a code takes what the line leaves.
    EXPECT_EQ(charsOf(form->edtQuantidade), 6);
    EXPECT_EQ(charsOf(form->cbxSentido, true), 10);
    EXPECT_EQ(charsOf(form->edtDataInicial), 11);
    EXPECT_GT(form->edtLinha_Codigo->width(), form->edtQuantidade->width() + form->edtLinha_Codigo->ButtonWidth());
    EXPECT_GT(form->edtDataVenda->width(), form->cbxSentido->width());
    EXPECT_GT(form->edtLinha_Nome->width(), form->edtLinha_Codigo->width());
    EXPECT_EQ(onForm(form, form->edtLinha_Nome).top(), onForm(form, form->edtLinha_Codigo).top());
    EXPECT_EQ(onForm(form, form->edtDataFinal).top(), onForm(form, form->edtDataInicial).top());
    EXPECT_GT(onForm(form, form->edtDataFinal).left(), onForm(form, form->edtDataInicial).right());

    // Tab follows the rows and passes over the read-only name.
    const QStringList names{"edtLinha_Codigo", "edtLinha_Nome", "edtQuantidade", "cbxSentido",    "cbxTipo",
                            "edtDataInicial",  "edtDataFinal",  "edtDataVenda",  "edtDataViagem", "chkTaxa",
                            "rgpOpcao",        "memObservacao", "cbxTemSeguro",  "cbxAtivo"};
    EXPECT_EQ(tabOrderOf(form, names),
              (QStringList{"edtLinha_Codigo", "edtQuantidade", "cbxSentido", "cbxTipo", "edtDataInicial",
                           "edtDataFinal", "edtDataVenda", "edtDataViagem", "chkTaxa", "rgpOpcao", "memObservacao",
                           "cbxTemSeguro", "cbxAtivo"}));
    EXPECT_TRUE(form->edtLinha_Nome->ReadOnly());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ParametrosTest, TheRowsHandlersRunOnTheUnboundControls)
{
    auto* form = ShowForm<TFParametrosExemplo>();
    ProcessPending();

    form->edtLinha_Codigo->ButtonClick();
    EXPECT_EQ(form->Buscas, 1);
    form->edtQuantidade->Validate();
    EXPECT_EQ(form->Validacoes, 1);
    form->cbxSentido->setItemIndex(0);
    emit form->cbxSentido->ComboBox()->activated(0);
    EXPECT_EQ(form->Mudancas, 1);
    form->rgpOpcao->findChildren<QRadioButton*>().at(0)->click();
    EXPECT_EQ(form->Mudancas, 2);
    EXPECT_EQ(form->rgpOpcao->ItemIndex(), 0);
}

TEST_F(ParametrosTest, TheRecurringRowsGiveTheirControls)
{
    // The code and its name: a search edit and, beside it, a read-only name Tab passes over.
    const std::vector<TKyLayoutRow> codigo = LinhasCodigoNome({.Name = "edtAgencia_Codigo"}, "edtAgencia_Nome");
    ASSERT_EQ(codigo.size(), 2u);
    EXPECT_EQ(codigo[0].Kind, ckComboEdit);
    EXPECT_EQ(codigo[0].Width, 8);
    EXPECT_EQ(codigo[1].Kind, ckEdit);
    EXPECT_STREQ(codigo[1].Name, "edtAgencia_Nome");
    EXPECT_TRUE(codigo[1].Beside && codigo[1].ReadOnly && !codigo[1].TabStop);
    EXPECT_FALSE(codigo[1].Field);

    // A period of date pickers keeps their kind; a period of edits becomes date edits.
    const std::vector<TKyLayoutRow> picker =
        LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDe"}, {.Kind = ckDatePicker, .Name = "edtAte"});
    ASSERT_GE(picker.size(), 2u);
    EXPECT_EQ(picker[0].Kind, ckDatePicker);
    EXPECT_EQ(picker[0].Width, 0);
    EXPECT_FALSE(picker[0].Beside);
    EXPECT_TRUE(picker[1].Beside);
    EXPECT_STREQ(picker[1].Caption, "Data final");

    // Yes or no, with "Sim" first chosen; or an empty choice for either.
    const TKyLayoutRow simNao = LinhaSimNao({.Name = "cbxSimNao"});
    EXPECT_EQ(simNao.Kind, ckComboBox);
    EXPECT_EQ(simNao.Style, csDropDownList);
    EXPECT_EQ(simNao.Width, 8);
    EXPECT_EQ(std::vector<std::string>(simNao.Items.begin(), simNao.Items.end()),
              (std::vector<std::string>{"Sim", "Não"}));
    const TKyLayoutRow radio = LinhaSimNao({.Kind = ckRadioGroup, .Name = "rgpSimNao", .Default = 1}, true);
    EXPECT_EQ(radio.Kind, ckRadioGroup);
    EXPECT_EQ(std::vector<std::string>(radio.Items.begin(), radio.Items.end()),
              (std::vector<std::string>{"", "Sim", "Não"}));
    EXPECT_EQ(radio.Default.toInt(), 1);

    auto* form = ShowForm<TFParametrosExemplo>();
    EXPECT_EQ(form->cbxTemSeguro->Items(), (QStringList{"Sim", "Não"}));
    EXPECT_EQ(form->cbxTemSeguro->Text(), QStringLiteral("Sim"));
    EXPECT_EQ(form->cbxAtivo->Items(), (QStringList{"", "Sim", "Não"}));
    EXPECT_EQ(form->cbxAtivo->ItemIndex(), 0);
    EXPECT_TRUE(form->cbxAtivo->Text().isEmpty());
}

TEST_F(ParametrosTest, AMemberOfAnotherClassThanTheRowBuildsRaises)
{
    auto* form = ShowForm<TFParametrosExemplo>();
    TKyComboBox* combo = nullptr;
    TKyEdit* edit = nullptr;
    try {
        MontarPagina(form, {.Name = "pagErrada", .Rows = {{.Kind = ckEdit, .Name = "edtErrado", .Into = &combo}}});
        ADD_FAILURE() << "an edit handed to a combo box member";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O controle edtErrado é um TKyEdit, não um TKyComboBox."));
    }
    EXPECT_FALSE(combo);
    // A bound row builds the data-aware class, which no unbound member takes.
    TKyDataSource* fonte = nullptr;
    TKyClientDataSet* dados = nullptr;
    fonte = FontePagina(form, "Errado", dados);
    EXPECT_THROW(MontarPagina(form, {.Name = "pagLigada",
                                     .Source = fonte,
                                     .Rows = {{.Kind = ckEdit, .Name = "edtLigado", .Field = "Nome", .Into = &edit}}}),
                 Exception);
    EXPECT_FALSE(edit);
    TKyDBEdit* ligado = nullptr;
    TKyDBRadioGroup* sentido = nullptr;
    MontarPagina(form, {.Name = "pagLigada2",
                        .Source = fonte,
                        .Rows = {{.Kind = ckEdit, .Name = "edtLigado2", .Field = "Nome", .Into = &ligado},
                                 {.Kind = ckRadioGroup,
                                  .Name = "rgpSentido",
                                  .Field = "Sentido",
                                  .Items = {"Ida", "Volta"},
                                  .Values = {"I", "V"},
                                  .ItemNames = {"rbIda", "rbVolta"},
                                  .Into = &sentido}}});
    ASSERT_TRUE(ligado && sentido);
    EXPECT_EQ(ligado->DataSource(), fonte);
    EXPECT_EQ(ligado->DataField(), QStringLiteral("Nome"));
    EXPECT_EQ(form->findChild<QAbstractButton*>(QStringLiteral("rbVolta")), sentido->Button(1));
}

TEST_F(ParametrosTest, RowsFillAnyWidgetBelowWhatItHolds)
{
    // A dialog of no wizard: a panel with a line already on it gets the rows below that line.
    QWidget janela;
    auto* caixa = new QVBoxLayout(&janela);
    auto* topo = new QLabel(QStringLiteral("Filtro"), &janela);
    caixa->addWidget(topo);
    TKyComboEdit* codigo = nullptr;
    TKyEdit* nome = nullptr;
    TKyCheckBox* marca = nullptr;
    QWidget* conteudo = MontarControles(
        &janela, JuntarLinhas({
                     LinhasCodigoNome({.Name = "edtPessoa_Codigo", .Caption = "Pessoa", .Into = &codigo},
                                      "edtPessoa_Nome", &nome),
                     {{.Kind = ckCheckBox, .Name = "chkMarca", .Caption = "Marca", .Into = &marca}},
                 }));
    ASSERT_TRUE(codigo && nome && marca);
    EXPECT_EQ(conteudo->parentWidget(), &janela);
    EXPECT_EQ(caixa->indexOf(conteudo), 1);
    EXPECT_TRUE(conteudo->isAncestorOf(codigo) && conteudo->isAncestorOf(marca));
    EXPECT_FALSE(marca->isChecked());
    EXPECT_EQ(codigo->LabelCaption(), QStringLiteral("Pessoa"));

    // A widget with no layout gets one.
    QWidget vazia;
    TKyEdit* so = nullptr;
    MontarControles(&vazia, {{.Kind = ckEdit, .Name = "edtSo", .Into = &so}});
    ASSERT_TRUE(so);
    EXPECT_TRUE(qobject_cast<QBoxLayout*>(vazia.layout()));
}

// A check list of items, each checked as the row says; the commands check or clear them all and
// the checked texts come back in list order.
TEST_F(ParametrosTest, ACheckListRowGivesItsItemsChecked)
{
    QWidget janela;
    TKyCheckListBox* lista = nullptr;
    MontarControles(&janela, {{.Kind = ckCheckListBox,
                               .Name = "chkTipos",
                               .Caption = "Tipos",
                               .Items = {"01 - A", "02 - B"},
                               .Default = true,
                               .Lines = 3,
                               .Into = &lista}});
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->objectName(), QStringLiteral("chkTipos"));
    EXPECT_EQ(lista->CheckedItems(), (QStringList{QStringLiteral("01 - A"), QStringLiteral("02 - B")}));
    lista->setChecked(0, false);
    lista->AddItem(QStringLiteral("03 - C"), true);
    EXPECT_EQ(lista->CheckedItems(), (QStringList{QStringLiteral("02 - B"), QStringLiteral("03 - C")}));
    lista->setAllChecked(false);
    EXPECT_TRUE(lista->CheckedItems().isEmpty());
    EXPECT_FALSE(lista->Checked(7));
    lista->setAllChecked(true);
    EXPECT_EQ(lista->Count(), 3);
    EXPECT_TRUE(lista->Checked(2));
}

TEST_F(ParametrosTest, ADateAsAnEditsFirstValueIsWrittenAsItsDataTypeWritesDates)
{
    // A date as an edit's first value is written as a typed one would be, whatever the edit's type;
    // a row of no type given a date holds a date, so that it takes no letters.
    const TDateTime quando = TDateTime::fromDateTime(2030, 3, 1, 14, 30);
    struct Caso {
        TKyDataType tipo;
        const char* texto;
        TKyDataType fica;
    };
    for (const Caso& c :
         {Caso{dtString, "01/03/2030", dtDate}, Caso{dtDate, "01/03/2030", dtDate},
          Caso{dtDateTime, "01/03/2030 14:30:00", dtDateTime}, Caso{dtShortTime, "14:30", dtShortTime}}) {
        SCOPED_TRACE(c.texto);
        QWidget pai;
        TKyEdit* e = nullptr;
        MontarControles(&pai, {{.Name = "edtQuando", .DataType = c.tipo, .Default = quando, .Into = &e}});
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Text(), QLatin1String(c.texto));
        EXPECT_EQ(e->DataType(), c.fica);
        EXPECT_FALSE(KyIsValidChar(e->DataType(), QLatin1Char('a')));
    }
    // The edit keeps the display format the row gives.
    QWidget pai;
    TKyComboEdit* hora = nullptr;
    MontarControles(
        &pai,
        {{.Kind = ckComboEdit, .Name = "edtHora", .DataType = dtShortTime, .DisplayFormat = "hh:nn", .Into = &hora}});
    ASSERT_TRUE(hora);
    EXPECT_EQ(hora->DisplayFormat(), QStringLiteral("hh:nn"));
}

TEST_F(ParametrosTest, OneRowsControlGoesWhereTheCallerPlacesIt)
{
    // A grid of labels and controls of the caller's own: the row's control, named and in its
    // member, in a cell that hands the focus on to it and keeps room for its caption.
    QWidget janela;
    auto* grade = new QGridLayout(&janela);
    TKyEdit* hora = nullptr;
    QWidget* celula =
        MontarControle(&janela, {.Name = "edtHora", .Hint = "Hora de saída", .TabStop = false, .Into = &hora});
    ASSERT_TRUE(hora);
    grade->addWidget(celula, 0, 1);
    EXPECT_TRUE(celula->isAncestorOf(hora));
    EXPECT_EQ(celula->focusProxy(), hora);
    EXPECT_EQ(hora->objectName(), QStringLiteral("edtHora"));
    EXPECT_EQ(hora->toolTip(), QStringLiteral("Hora de saída"));
    EXPECT_EQ(hora->Editor()->focusPolicy(), Qt::ClickFocus);
    EXPECT_FALSE(hora->Label()->isVisibleTo(&janela));
    EXPECT_EQ(celula->layout()->contentsMargins().top(), 0);

    TKyComboBox* sentido = nullptr;
    QWidget* rotulada = MontarControle(
        &janela,
        {.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Items = {"Ida", "Volta"}, .Into = &sentido});
    ASSERT_TRUE(sentido);
    EXPECT_EQ(sentido->Items(), (QStringList{"Ida", "Volta"}));
    EXPECT_EQ(rotulada->layout()->contentsMargins().top(),
              sentido->Label()->sizeHint().height() + sentido->LabelSpace());
}

TEST_F(ParametrosTest, APasswordRowMasksWhatIsTypedAndACaptionCanStandToTheLeft)
{
    auto* form = ShowForm<TFParametrosExemplo>();
    TKyEdit* usuario = nullptr;
    TKyPassEdit* senha = nullptr;
    MontarPagina(form, {.Name = "pagSenha",
                        .Rows = {
                            {.Kind = ckEdit,
                             .Name = "edtUsuario",
                             .Caption = "Usuário",
                             .Width = 20,
                             .ReadOnly = true,
                             .TabStop = false,
                             .Into = &usuario},
                            {.Kind = ckPassEdit,
                             .Name = "edtSenha",
                             .Caption = "Senha",
                             .Width = 20,
                             .MaxLength = 6,
                             .OnChange = [form](QObject*) { ++form->Mudancas; },
                             .Into = &senha},
                        }});
    ASSERT_TRUE(usuario && senha);

    // The password is held by the edit, never shown: one "*" per character, cut to its length.
    senha->setText(QStringLiteral("Segredo1"));
    EXPECT_EQ(senha->Text(), QStringLiteral("Segred"));
    EXPECT_EQ(senha->Editor()->text(), QStringLiteral("******"));
    EXPECT_EQ(form->Mudancas, 1);
    EXPECT_EQ(senha->LabelCaption(), QStringLiteral("Senha"));
    EXPECT_EQ(tabOrderOf(form, {"edtUsuario", "edtSenha"}), (QStringList{"edtSenha"}));

    // The rows of a line share its free width by their Stretch; one of none keeps its own width.
    QWidget janela;
    janela.resize(700, 200);
    TKyEdit* empresa = nullptr;
    TKyEdit* linha = nullptr;
    TKyEdit* trecho = nullptr;
    TKyComboBox* classe = nullptr;
    MontarControles(&janela,
                    {
                        {.Name = "edtEmpresa", .Caption = "Empresa", .Stretch = 2, .Into = &empresa},
                        {.Name = "edtLinha", .Caption = "Linha", .Stretch = 0, .Beside = true, .Into = &linha},
                        {.Name = "edtTrecho", .Caption = "Trecho", .Stretch = 3, .Beside = true, .Into = &trecho},
                        {.Kind = ckComboBox,
                         .Name = "cbxClasse",
                         .Caption = "Classe do serviço",
                         .LabelPos = poLeftCenter,
                         .Width = 12,
                         .Items = {"Leito", "Executivo"},
                         .Into = &classe},
                    });
    ASSERT_TRUE(empresa && linha && trecho && classe);
    janela.show();
    ProcessPending();
    EXPECT_EQ(linha->width(), linha->sizeHint().width());
    EXPECT_GT(trecho->width(), empresa->width());
    EXPECT_GT(empresa->width(), linha->width());
    EXPECT_GE(onForm(&janela, trecho).right(), 700 - 8 - 1) << "the shares fill the line";

    // A caption to the left takes no height above the line: it stands level with its control,
    // clear of it, and the cell begins with it.
    const QRect lista = onForm(&janela, classe);
    const QRect rotulo = onForm(&janela, classe->Label());
    EXPECT_TRUE(classe->Label()->isVisible());
    EXPECT_LE(rotulo.right(), lista.left());
    EXPECT_GE(rotulo.left(), onForm(&janela, classe->parentWidget()).left());
    EXPECT_LT(rotulo.top(), lista.bottom());
    EXPECT_GT(rotulo.bottom(), lista.top());
    EXPECT_EQ(classe->parentWidget()->layout()->contentsMargins().top(), 0);
    EXPECT_EQ(charsOf(classe, true), 12);

    // A password is never a field's.
    EXPECT_THROW(MontarPagina(form, {.Name = "pagSenhaLigada",
                                     .Rows = {{.Kind = ckPassEdit, .Name = "edtLigada", .Field = "Senha"}}}),
                 Exception);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ParametrosTest, ATabSetOfNoStretchKeepsItsOwnHeightUnderAGrid)
{
    // A result grid with the current row's details below it in tabs: the grid takes the spare
    // height; a tab set of the default stretch shares it.
    for (const int stretch : {0, 1}) {
        SCOPED_TRACE(stretch);
        QWidget janela;
        janela.resize(600, 700);
        TKyDBGrid* grade = nullptr;
        QTabWidget* abas = nullptr;
        TKyEdit* chegada = nullptr;
        MontarControles(&janela, {
                                     {.Kind = ckGrid, .Name = "grdResultado", .Into = &grade},
                                     {.Kind = ckTabs,
                                      .Name = "pgcDetalhes",
                                      .Stretch = stretch,
                                      .Rows = {{.Kind = ckTab,
                                                .Name = "tabTempos",
                                                .Caption = "Tempos",
                                                .Rows = {{.Name = "edtChegada",
                                                          .Caption = "Chegada",
                                                          .Width = 16,
                                                          .ReadOnly = true,
                                                          .Into = &chegada}}}},
                                      .Into = &abas},
                                 });
        ASSERT_TRUE(grade && abas && chegada);
        janela.show();
        ProcessPending();
        if (stretch == 0) {
            EXPECT_EQ(abas->height(), abas->sizeHint().height());
            EXPECT_GT(grade->height(), 400);
        } else {
            EXPECT_GT(abas->height(), abas->sizeHint().height() + 100);
        }
        EXPECT_GT(onForm(&janela, abas).top(), onForm(&janela, grade).bottom());
    }
}

TEST_F(ParametrosTest, AnUnboundEditFiltersItsKeysAndAMaskEditTakesItsMask)
{
    // The value editors of a parameter: an edit whose keys the screen filters (after the edit's
    // own characters), a mask edit, a list; the screen shows one at a time.
    QWidget janela;
    janela.resize(500, 300);
    TKyEdit* valor = nullptr;
    TKyMaskEdit* data = nullptr;
    TKyComboBox* simNao = nullptr;
    int mudancas = 0;
    MontarControles(&janela, {
                                 {.Name = "edtCodigo", .Caption = "Código", .Width = 8},
                                 {.Name = "edtValor",
                                  .Caption = "Valor",
                                  .Width = 20,
                                  .CharCase = ecUpperCase,
                                  .ValidChars = "ABCabc,.",
                                  .OnKeyPress =
                                      [](QChar& ch) {
                                          if (ch == u'.')
                                              ch = u',';
                                          return ch != u'C';
                                      },
                                  .Into = &valor},
                                 {.Kind = ckMaskEdit,
                                  .Name = "medValor",
                                  .Caption = "Data",
                                  .Width = 20,
                                  .Beside = true,
                                  .EditMask = "99/99/9999;1; ",
                                  .OnChange = [&mudancas](QObject*) { ++mudancas; },
                                  .Into = &data},
                                 {.Kind = ckComboBox,
                                  .Name = "cbxValor",
                                  .Caption = "Valor",
                                  .Width = 20,
                                  .Beside = true,
                                  .Items = {"Sim", "Não"},
                                  .Into = &simNao},
                             });
    ASSERT_TRUE(valor && data && simNao);
    janela.show();
    ProcessPending();

    // The screen's filter sees what the edit made of the key: "c" as "C".
    typeText(valor->Editor(), QStringLiteral("a.bcz"));
    EXPECT_EQ(valor->Text(), QStringLiteral("A,B")) << "upper case, the point typed as a comma, C and z refused";

    EXPECT_EQ(data->LabelCaption(), QStringLiteral("Data"));
    EXPECT_EQ(data->EditMask(), QStringLiteral("99/99/9999;1; "));
    data->setText(QStringLiteral("01/02/2030"));
    EXPECT_EQ(data->Text(), QStringLiteral("01/02/2030"));
    EXPECT_EQ(mudancas, 1);

    // A hidden editor leaves no room on its line: the one shown stands where the first would.
    const int esquerda = onForm(&janela, valor).left();
    valor->hide();
    data->hide();
    ProcessPending();
    EXPECT_EQ(onForm(&janela, simNao).left(), esquerda);
    EXPECT_FALSE(simNao->Label()->isHidden());
    simNao->hide();
    data->show();
    ProcessPending();
    EXPECT_EQ(onForm(&janela, data).left(), esquerda);
    EXPECT_TRUE(data->isVisibleTo(&janela));

    // A bound edit takes its field's mask: a mask edit is never a field's.
    auto* form = ShowForm<TFParametrosExemplo>();
    EXPECT_THROW(MontarPagina(form, {.Name = "pagMascaraLigada",
                                     .Rows = {{.Kind = ckMaskEdit, .Name = "medLigada", .Field = "Data"}}}),
                 Exception);
}

// A line with a schedule of each direction, for the line-and-time rows' searches.
class LinhaHorarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDM& dm = FormsDM();
        KyTestDb::instance().reset();
        // The searches read on the read connection, the test server too.
        if (!dm.ConnectionLeitura.Connected()) {
            dm.ConnectionLeitura.setParams(dm.Connection.params());
            dm.ConnectionLeitura.Connect();
        }
        ASSERT_TRUE(pasta.isValid());
        SetKyZFindSettingsFileName(pasta.filePath(QStringLiteral("retaguarda.find")));
        KyTestDb::instance().exec(
            {QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (1, '0001', 'Porto Velho'),"
                            " (2, '0002', 'Cacoal')"),
             QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                            " (20, 'Juridica', 'Viação', 'Viação', 1)"),
             QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (20, '00001')"),
             QStringLiteral("INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Pessoa_Id)"
                            " VALUES (1, '00012', 1, 2, 20)"),
             QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES (1, 'CV', 'Conv')"),
             QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado,"
                            " Seccionamento_Id_Referencia) VALUES (1, 1, 'Ida', '18:45', 1, 1, 1),"
                            " (2, 1, 'Volta', '06:30', 1, 1, 2)")});
    }
    void TearDown() override { SetKyZFindSettingsFileName(QString()); }

    QTemporaryDir pasta;
};

TEST_F(LinhaHorarioTest, TheLineAndTimeRowsSearchTheLineAndItsSchedules)
{
    QWidget janela;
    TKyComboEdit* linha = nullptr;
    TKyEdit* descricao = nullptr;
    TKyComboEdit* horario = nullptr;
    TKyComboBox* sentido = nullptr;
    int validacoes = 0;
    MontarControles(&janela, JuntarLinhas({
                                 LinhasLinhaHorario({.Linha = &linha,
                                                     .Descricao = &descricao,
                                                     .Codigo = {.OnValidate =
                                                                    [&](QObject*) {
                                                                        ++validacoes;
                                                                        descricao->setText(
                                                                            FormsDM().Linha_Descricao(linha->Text()));
                                                                    }},
                                                     .Horario = {.Name = "edtHorario", .Into = &horario},
                                                     .Sentido = &sentido}),
                                 {{.Kind = ckComboBox,
                                   .Name = "cbxSentido",
                                   .Caption = "Sentido",
                                   .Beside = true,
                                   .Items = {"", "Ida", "Volta"},
                                   .Into = &sentido}},
                             }));
    ASSERT_TRUE(linha && descricao && horario && sentido);
    janela.show();
    processarPendentes();

    // The rows the screens repeated: the code, zero-filled, its description beside it, and the
    // time on the line below with the direction beside it.
    EXPECT_EQ(linha->objectName(), QStringLiteral("edtLinha_Codigo"));
    EXPECT_EQ(linha->LabelCaption(), QStringLiteral("Linha"));
    EXPECT_EQ(linha->StrZero(), 5);
    EXPECT_EQ(descricao->objectName(), QStringLiteral("edtLinha_Descricao"));
    EXPECT_TRUE(descricao->ReadOnly());
    EXPECT_EQ(horario->LabelCaption(), QStringLiteral("Horário"));
    EXPECT_EQ(horario->DisplayFormat(), QStringLiteral("hh:nn"));
    const auto topo = [&janela](QWidget* w) { return w->mapTo(&janela, QPoint(0, 0)).y(); };
    EXPECT_EQ(topo(descricao), topo(linha));
    EXPECT_GT(topo(horario), topo(linha));
    EXPECT_EQ(topo(sentido), topo(horario));

    // The line's search writes the code picked and validates it.
    quandoAberto([](QDialog* dialog) {
        pesquisar(dialog, QStringLiteral("Porto"));
        dialog->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    linha->ButtonClick();
    EXPECT_EQ(linha->Text(), QStringLiteral("00012"));
    EXPECT_EQ(validacoes, 1);
    EXPECT_EQ(descricao->Text(), QStringLiteral("Porto Velho x Cacoal"));

    // The time's search lists the schedules of the line typed; the one picked gives its time and
    // its direction.
    QStringList horas;
    quandoAberto([&horas](QDialog* dialog) {
        auto* dlg = qobject_cast<TFMsgDadosDlg*>(dialog);
        ASSERT_TRUE(dlg);
        DataSet* ds = dlg->Grid->dataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            horas << ds->FieldByName(QStringLiteral("HoraSaida")).DisplayText();
        ds->Locate(QStringLiteral("Sentido"), Variant(QStringLiteral("Volta")));
        dlg->Grid->setFocus();
        QTest::keyClick(dlg->Grid, Qt::Key_Return);
    });
    horario->ButtonClick();
    EXPECT_EQ(horas, (QStringList{QStringLiteral("06:30"), QStringLiteral("18:45")}));
    EXPECT_EQ(horario->Text(), QStringLiteral("06:30"));
    EXPECT_EQ(sentido->Text(), QStringLiteral("Volta"));

    // A time whose search reads no line is refused when the rows are built.
    QWidget outra;
    EXPECT_THROW(MontarControles(&outra, LinhasLinhaHorario({.Horario = {.Name = "edtHorario"}})), Exception);
}

// The code edits bound to their look-up: a known code shows its columns and hands them on, an
// unknown one raises its message with the code as typed (or, with no message, only empties the
// names), an empty edit empties them; the search writes its pick and leaves the code validated,
// and a search given up changes nothing.
TEST_F(LinhaHorarioTest, ACodeBoundToItsLookUpShowsRefusesAndPicks)
{
    QWidget janela;
    TKyComboEdit *linha = nullptr, *parada = nullptr, *sigla = nullptr;
    TKyEdit *descricao = nullptr, *nome = nullptr, *nomeSigla = nullptr;
    MontarControles(&janela, JuntarLinhas({
                                 LinhasCodigoNome({.Name = "edtLinha_Codigo", .StrZero = 5, .Into = &linha},
                                                  "edtLinha_Descricao", &descricao),
                                 LinhasCodigoNome({.Name = "edtParada_Id", .DataType = dtInteger, .Into = &parada},
                                                  "edtParada_Nome", &nome),
                                 LinhasCodigoNome({.Name = "edtSigla", .Into = &sigla}, "edtSigla_Nome", &nomeSigla),
                             }));
    QList<QStringList> achados;
    LigarCodigo(linha, {descricao},
                {.Consulta = "SELECT CONCAT(Origem.Nome, ' x ', Destino.Nome), Linha.Id FROM Linha"
                             " JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
                             " JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id"
                             " WHERE Linha.Codigo = :Codigo",
                 .Buscar = buscaCodigo::Linha(),
                 .Mensagem = "Linha não cadastrada ou indisponível: %s",
                 .Achado = [&](const QStringList& c) { achados << c; }});
    LigarCodigo(parada, {nome}, {.Consulta = "SELECT Nome FROM Seccionamento WHERE Id = :Codigo"});
    // The look-up may rewrite the code as the row has it.
    LigarCodigo(sigla, {sigla, nomeSigla},
                {.Consulta = "SELECT Codigo, Nome FROM Seccionamento WHERE Codigo LIKE :Codigo",
                 .Mensagem = "Parada não cadastrada ou indisponível: %s"});

    linha->setText(QStringLiteral("12"));
    linha->Validate();
    EXPECT_EQ(linha->Text() + u'/' + descricao->Text(), QStringLiteral("00012/Porto Velho x Cacoal"));
    EXPECT_EQ(achados, (QList<QStringList>{{}, {QStringLiteral("Porto Velho x Cacoal"), QStringLiteral("1")}}));
    linha->setText(QStringLiteral("99"));
    EXPECT_EQ(kyforms::Erro([&] { linha->Validate(); }), QStringLiteral("Linha não cadastrada ou indisponível: 00099"));
    EXPECT_TRUE(descricao->Text().isEmpty());
    ASSERT_FALSE(achados.isEmpty());
    EXPECT_TRUE(achados.last().isEmpty());
    EXPECT_FALSE(linha->Validated());
    linha->setText(QStringLiteral("12"));
    linha->Validate();
    linha->setText(QString());
    EXPECT_EQ(kyforms::Erro([&] { linha->Validate(); }), std::nullopt);
    EXPECT_TRUE(descricao->Text().isEmpty()) << "an emptied code empties its name";

    // A whole-number code binds as one; unknown without a message, it only leaves the name empty.
    parada->setText(QStringLiteral("2"));
    parada->Validate();
    EXPECT_EQ(nome->Text(), QStringLiteral("Cacoal"));
    parada->setText(QStringLiteral("7"));
    EXPECT_EQ(kyforms::Erro([&] { parada->Validate(); }), std::nullopt);
    EXPECT_TRUE(nome->Text().isEmpty());

    sigla->setText(QStringLiteral("%2"));
    sigla->Validate();
    EXPECT_EQ(sigla->Text() + u'/' + nomeSigla->Text(), QStringLiteral("0002/Cacoal"));
    sigla->setText(QStringLiteral("X"));
    EXPECT_EQ(kyforms::Erro([&] { sigla->Validate(); }), QStringLiteral("Parada não cadastrada ou indisponível: X"));
    EXPECT_EQ(sigla->Text(), QStringLiteral("X")) << "an unknown code stays as typed";

    // A code typed in full-width digits with a blank is looked up, and shown, as the code it means.
    auto* codigo = new TKyComboEdit(&janela);
    QStringList procurados;
    LigarCodigo(codigo, {}, {.Procurar = [&](const Variant& c) {
                    procurados << c.toString();
                    return std::optional<QStringList>(QStringList{});
                }});
    codigo->setText(QStringLiteral("０００２ "));
    codigo->Validate();
    EXPECT_EQ(codigo->Text(), QStringLiteral("0002"));
    EXPECT_EQ(procurados, QStringList{QStringLiteral("0002")});

    // The search's pick: its code and columns, validated, so leaving the edit looks nothing up.
    janela.show();
    processarPendentes();
    achados.clear();
    quandoAberto([](QDialog* dialog) {
        pesquisar(dialog, QStringLiteral("Porto"));
        dialog->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    linha->ButtonClick();
    EXPECT_EQ(linha->Text() + u'/' + descricao->Text(), QStringLiteral("00012/Porto Velho x Cacoal"));
    EXPECT_TRUE(linha->Validated());
    linha->Validate();
    EXPECT_EQ(achados.size(), 1) << "no look-up after the pick";
    quandoAberto([](QDialog* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click(); });
    linha->ButtonClick();
    EXPECT_EQ(linha->Text() + u'/' + descricao->Text(), QStringLiteral("00012/Porto Velho x Cacoal"));
    EXPECT_EQ(achados.size(), 1) << "a search given up hands on nothing";
}

// The look-ups the screens share: a name found, an unknown code refused with the screen's message
// or left nameless for its parameter check, and a vehicle type read among the line's own when a line
// is typed.
TEST_F(LinhaHorarioTest, TheSharedLookUpsFindRefuseOrLeaveTheCheckToTheScreen)
{
    QWidget janela;
    TKyComboEdit *empresa = nullptr, *linha = nullptr, *tipo = nullptr;
    TKyEdit *nomeEmpresa = nullptr, *descricao = nullptr, *nomeTipo = nullptr;
    MontarControles(&janela, JuntarLinhas({
                                 LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .StrZero = 5, .Into = &empresa},
                                                  "edtEmpresa_Nome", &nomeEmpresa),
                                 LinhasCodigoNome({.Name = "edtLinha_Codigo", .StrZero = 5, .Into = &linha},
                                                  "edtLinha_Descricao", &descricao),
                                 LinhasCodigoNome({.Name = "edtTipoVeiculo_Id", .DataType = dtInteger, .Into = &tipo},
                                                  "edtTipoVeiculo_Descricao", &nomeTipo),
                             }));
    LigarCodigo(empresa, {nomeEmpresa}, ligacaoCodigo::Empresa("Empresa não cadastrada ou indisponível: %s"));
    LigarCodigo(linha, {descricao}, ligacaoCodigo::Linha());
    LigarCodigo(tipo, {nomeTipo}, ligacaoCodigo::TipoVeiculoDaLinha(linha));

    empresa->setText(QStringLiteral("1"));
    empresa->Validate();
    EXPECT_EQ(empresa->Text() + u'/' + nomeEmpresa->Text(), QStringLiteral("00001/Viação"));
    empresa->setText(QStringLiteral("7"));
    EXPECT_EQ(kyforms::Erro([&] { empresa->Validate(); }),
              QStringLiteral("Empresa não cadastrada ou indisponível: 00007"));
    EXPECT_TRUE(nomeEmpresa->Text().isEmpty());

    linha->setText(QStringLiteral("12"));
    linha->Validate();
    EXPECT_EQ(descricao->Text(), QStringLiteral("Porto Velho x Cacoal"));
    EXPECT_EQ(kyforms::Erro([&] { ExigirCadastrado(linha, descricao, "Linha não cadastrada: %s"); }), std::nullopt);
    linha->setText(QStringLiteral("99"));
    EXPECT_EQ(kyforms::Erro([&] { linha->Validate(); }), std::nullopt);
    EXPECT_TRUE(descricao->Text().isEmpty());
    EXPECT_EQ(kyforms::Erro([&] { ExigirCadastrado(linha, descricao, "Linha não cadastrada: %s"); }),
              QStringLiteral("Linha não cadastrada: 00099"));

    // Without a line any type; with one, only a type its prefixes use (this line has none).
    linha->setText(QString());
    linha->Validate();
    tipo->setText(QStringLiteral("1"));
    tipo->Validate();
    EXPECT_EQ(nomeTipo->Text(), QStringLiteral("Conv"));
    linha->setText(QStringLiteral("12"));
    linha->Validate();
    tipo->setValidated(false);
    tipo->Validate();
    EXPECT_TRUE(nomeTipo->Text().isEmpty());
}

// A trip's stop: looked up on the trip named at that moment, the stop first reached by running time
// when the trip passes its section twice, its id handed on with the name; a section the trip does
// not pass is refused with the screen's message. A row of many columns gives them by name, in the
// edits' order, and no row is an unknown code.
TEST_F(LinhaHorarioTest, ATripsStopIsLookedUpOnTheTripOfThatMomentAndARowGivesItsColumnsByName)
{
    KyTestDb::instance().exec(
        {QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida) VALUES (7, 1, '2026-03-10'),"
                        " (8, 2, '2026-03-10')"),
         QStringLiteral("INSERT INTO ComplementoRota (Id, Seccionamento_Id) VALUES (11, 1), (12, 2)"),
         QStringLiteral("INSERT INTO ViagemItem (Id, Viagem_Id, ComplementoRota_Id, TempoTotal)"
                        " VALUES (101, 7, 12, 90), (102, 7, 11, 0), (103, 7, 12, 30),"
                        " (104, 8, 11, 0)")});
    QWidget janela;
    TKyComboEdit* secao = nullptr;
    TKyEdit* nome = nullptr;
    MontarControles(&janela,
                    LinhasCodigoNome({.Name = "edtSecc_Codigo", .StrZero = 4, .Into = &secao}, "edtSecc_Nome", &nome));
    int viagem = 7;
    int parada = -1;
    TKyLigacaoCodigo l =
        ligacaoCodigo::ParadaViagem([&viagem] { return viagem; }, "Seccionamento não cadastrado ou indisponível: %s");
    l.Achado = [&parada](const QStringList& c) { parada = c.value(1).toInt(); };
    LigarCodigo(secao, {nome}, std::move(l));

    secao->setText(QStringLiteral("2"));
    secao->Validate();
    EXPECT_EQ(nome->Text(), QStringLiteral("Cacoal"));
    EXPECT_EQ(parada, 103) << "the first stop at the section by running time";
    viagem = 8;
    secao->setValidated(false);
    EXPECT_EQ(kyforms::Erro([&] { secao->Validate(); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0002"));
    EXPECT_EQ(parada, 0);
    EXPECT_TRUE(nome->Text().isEmpty());
    secao->setText(QStringLiteral("1"));
    secao->Validate();
    EXPECT_EQ(parada, 104);

    auto q = KyOpenQuery(FormsDM().Connection,
                         QStringLiteral("SELECT Id, Codigo, Nome FROM Seccionamento WHERE Codigo = :C"),
                         {{"C", QStringLiteral("0002")}});
    EXPECT_EQ(ColunasDaLinha(*q, {"Nome", "Id"}), (QStringList{QStringLiteral("Cacoal"), QStringLiteral("2")}));
    auto vazia = KyOpenQuery(FormsDM().Connection, QStringLiteral("SELECT Id, Nome FROM Seccionamento WHERE Id = 0"));
    EXPECT_EQ(ColunasDaLinha(*vazia, {"Nome"}), std::nullopt);
}

} // namespace parametros

#include "forms_parametros.moc"
