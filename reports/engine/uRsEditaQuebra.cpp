/*
 * Edits the settings of one band of a report, which are stored in GeraLst under column names that
 * differ from band to band. The Bandas table maps each control to its column, and both Preparar
 * and Gravar go through it, so reading and writing agree on the columns. ExibirRsEditaQuebra calls
 * setQuebra, then Preparar, then runs the dialog. Gravar runs from onCloseQuery when the window
 * closes with OK.
 */
#include "uRsEditaQuebra.h"

#include "DataSet.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "SqlQuery.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>
#include <stdexcept>

namespace RsEditaQuebraDetalhe {

// The GeraLst columns of one band: the four lists, "Linhas", the four check boxes (new page, all
// pages, column titles, footer) and the pitch. A list or one of the first three boxes without a
// column is disabled; the footer box stays enabled in every band, written only where it has one.
struct ColunasBanda {
    // Appended to the window title and read as UTF-8 because of "Rodapé".
    const char* sufixo;
    // In the order of cbxCampo; null marks a list the band does not have.
    std::array<const char*, 4> listas;
    const char* linhas;
    // In the order of the caixas arrays in Preparar and Gravar; all three must change together.
    std::array<const char*, 4> caixas;
    const char* fonte;
};

// Band code 1 to 5 is the position plus one. The sort columns are numbered on through the bands:
// the first takes Quebra1 to Quebra4, so the second starts at Quebra5. Gravar puts these names
// into the SQL text as they stand, so each must be an exact column name.
const std::array<ColunasBanda, 5> Bandas = {{
    {" :: Quebra 01",
     {"Quebra1", "Quebra2", "Quebra3", "Quebra4"},
     "LinQuebra1",
     {"NewPage1", "RepeteQuebraPagina1", "TituloColunaQuebra1", "ImpRodape1"},
     "FonteQuebra1"},
    {" :: Quebra 02",
     {"Quebra5", "Quebra6", nullptr, nullptr},
     "LinQuebra2",
     {"NewPage2", "RepeteQuebraPagina2", "TituloColunaQuebra2", "ImpRodape2"},
     "FonteQuebra2"},
    {" :: Quebra 03",
     {"Quebra7", "Quebra8", nullptr, nullptr},
     "LinQuebra3",
     {"NewPage3", "RepeteQuebraPagina3", "TituloColunaQuebra3", "ImpRodape3"},
     "FonteQuebra3"},
    {" :: Rodapé",
     {nullptr, nullptr, nullptr, nullptr},
     "LinRodape",
     {nullptr, nullptr, nullptr, "ImpRodape4"},
     "FonteQuebra4"},
    {" :: Detalhe",
     {nullptr, nullptr, nullptr, nullptr},
     "LinDetalhe",
     {nullptr, nullptr, nullptr, nullptr},
     "FonteQuebra5"},
}};

const ColunasBanda& colunasDa(int quebra)
{
    // Checked before the subtraction is used as an index: code 0 would wrap to a huge unsigned
    // value. Code 5 gives index 4, the detail band.
    if (quebra < 1 || quebra > int(Bandas.size()))
        throw std::invalid_argument("band code outside 1 to 5");
    return Bandas[std::size_t(quebra - 1)];
}

} // namespace RsEditaQuebraDetalhe

namespace RsEQ = RsEditaQuebraDetalhe;

TFRsEditaQuebra::TFRsEditaQuebra(QWidget* parent) : KyInputDlgForm(parent)
{
    setObjectName(QStringLiteral("FRsEditaQuebra"));
    setWindowTitle(QStringLiteral("Edição de quebra"));
    setWindowStyle(bsToolWindow, biSystemMenu, fsNormal);

    auto* layout = new QVBoxLayout(this);

    grpOrdenacao = new QGroupBox(QStringLiteral(" Ordenação "), this);
    grpOrdenacao->setObjectName(QStringLiteral("grpOrdenacao"));
    auto* ordens = new QGridLayout(grpOrdenacao);
    const std::array<QString, 4> rotulos = {QStringLiteral("1ª ordem"), QStringLiteral("2 ª ordem"),
                                            QStringLiteral("3ª ordem"), QStringLiteral("4ª ordem")};
    for (int i = 0; i < 4; ++i) {
        auto* lista = new QComboBox(grpOrdenacao);
        lista->setObjectName(QStringLiteral("cbxCampo%1").arg(i + 1));
        // Editable, so that a stored name missing from the list can still be shown and kept.
        // NoInsert stops a typed name from being added to the list when Enter is pressed.
        lista->setEditable(true);
        lista->setInsertPolicy(QComboBox::NoInsert);
        lista->lineEdit()->setMaxLength(50);
        lista->setMinimumWidth(200);
        auto* rotulo = new QLabel(rotulos[std::size_t(i)], grpOrdenacao);
        rotulo->setBuddy(lista);
        ordens->addWidget(rotulo, i, 0);
        ordens->addWidget(lista, i, 1);
        cbxCampo[std::size_t(i)] = lista;
    }
    layout->addWidget(grpOrdenacao);

    auto* meio = new QHBoxLayout;
    auto* opcoes = new QVBoxLayout;
    auto* linhas = new QHBoxLayout;
    edtLinhas = new QLineEdit(this);
    edtLinhas->setObjectName(QStringLiteral("edtLinhas"));
    edtLinhas->setValidator(new QIntValidator(0, INT_MAX, edtLinhas));
    edtLinhas->setMaximumWidth(70);
    auto* lblLinhas = new QLabel(QStringLiteral("Linhas"), this);
    lblLinhas->setBuddy(edtLinhas);
    linhas->addWidget(lblLinhas);
    linhas->addWidget(edtLinhas);
    linhas->addStretch();
    opcoes->addLayout(linhas);
    auto caixa = [this, opcoes](const char* nome, const QString& texto) {
        auto* c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nome));
        opcoes->addWidget(c);
        return c;
    };
    chkNovaPagina = caixa("chkNovaPagina", QStringLiteral("Nova página a cada quebra"));
    chkTodasPaginas = caixa("chkTodasPaginas", QStringLiteral("Imprimir em todas as páginas"));
    chkTitulosColunas = caixa("chkTitulosColunas", QStringLiteral("Imprimir títulos das colunas"));
    chkRodape = caixa("chkRodape", QStringLiteral("Imprimir rodapé"));
    opcoes->addStretch();
    meio->addLayout(opcoes);

    rdgFonte = new QGroupBox(QStringLiteral(" Fonte "), this);
    rdgFonte->setObjectName(QStringLiteral("rdgFonte"));
    // The button ids 0 to 4 are the codes of the pitch column, except that 0 is stored as null.
    // The order of the texts below therefore fixes the meaning of stored values.
    grpFonte = new QButtonGroup(rdgFonte);
    auto* fontes = new QVBoxLayout(rdgFonte);
    const std::array<QString, 5> textos = {QStringLiteral("Relatório"), QStringLiteral("10 cpp"),
                                           QStringLiteral("12 cpp "), QStringLiteral("17 cpp"),
                                           QStringLiteral("20 cpp ")};
    for (int i = 0; i < 5; ++i) {
        auto* opcao = new QRadioButton(textos[std::size_t(i)], rdgFonte);
        opcao->setObjectName(QStringLiteral("rdgFonte%1").arg(i));
        grpFonte->addButton(opcao, i);
        fontes->addWidget(opcao);
    }
    grpFonte->button(0)->setChecked(true);
    meio->addWidget(rdgFonte);
    layout->addLayout(meio);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);

    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // The band is written as the window closes with OK; a refused write keeps it open.
    onCloseQuery = [this] { Gravar(); };

    // Measured last, when every control is in the layout.
    const QSize tamanho = sizeHint();
    setClientSize(tamanho.width(), tamanho.height());
}

TFRsEditaQuebra::~TFRsEditaQuebra() = default;

// Must precede Preparar. The band code is not checked here but in colunasDa, when Preparar looks
// up its columns.
void TFRsEditaQuebra::setQuebra(SqlConnection* Connection, std::int64_t Relatorio, int Quebra)
{
    FConnection = Connection;
    FRelatorio = Relatorio;
    FQuebra = Quebra;
}

// Fills the dialog from the report's row. The band is looked up first, so an invalid code throws
// before any control has changed.
void TFRsEditaQuebra::Preparar()
{
    const RsEQ::ColunasBanda& banda = RsEQ::colunasDa(FQuebra);
    SqlConnection& conexao = RequireConnection(FConnection);

    QStringList campos;
    {
        // The names offered are the same for every band: they come from the 'C' elements stored
        // with Quebra = 1, whatever band is being edited. The block ends this query before the
        // next one is opened.
        auto q = KyOpenQuery(conexao,
                             QStringLiteral("SELECT NomeCampo FROM GeraDet WHERE Relatorio = :Codigo AND Tipo = 'C' "
                                            "AND Quebra = 1 ORDER BY NomeCampo"),
                             {{"Codigo", Variant(FRelatorio)}});
        for (q->First(); !q->Eof(); q->Next())
            campos << q->FieldByName("NomeCampo").AsString();
    }
    for (QComboBox* lista : cbxCampo) {
        lista->clear();
        lista->addItems(campos);
    }

    setWindowTitle(QStringLiteral("Edição de quebra") + QString::fromUtf8(banda.sufixo));
    for (std::size_t i = 0; i < 4; ++i)
        cbxCampo[i]->setEnabled(banda.listas[i] != nullptr);
    const std::array<QCheckBox*, 4> caixas = {chkNovaPagina, chkTodasPaginas, chkTitulosColunas, chkRodape};
    for (std::size_t i = 0; i < 3; ++i)
        caixas[i]->setEnabled(banda.caixas[i] != nullptr);

    auto q = KyOpenQuery(conexao, QStringLiteral("SELECT * FROM GeraLst WHERE Codigo = :Codigo"),
                         {{"Codigo", Variant(FRelatorio)}});
    // Runs even when the report has no row, because filling the lists above selected their first
    // item, and that must not pass for a stored choice.
    for (std::size_t i = 0; i < 4; ++i) {
        QComboBox* lista = cbxCampo[i];
        const QString nome = banda.listas[i] && !q->IsEmpty() ? q->FieldByName(banda.listas[i]).AsString() : QString();
        // An empty or unlisted name gives index -1, and the edit text is then set by hand. The
        // match respects case, so a name differing only in case stays as typed text.
        lista->setCurrentIndex(nome.isEmpty() ? -1 : lista->findText(nome, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // A name that is no field of the query (typed by hand) stays as stored, so OK does not
        // erase it.
        if (lista->currentIndex() < 0)
            lista->setEditText(nome);
    }
    if (q->IsEmpty())
        return;
    edtLinhas->setText(q->FieldByName(banda.linhas).AsString());
    for (std::size_t i = 0; i < 4; ++i) {
        // A box without a column in this band is unchecked, as is one whose column is null or
        // holds anything but 1.
        const bool marcada = banda.caixas[i] && !q->FieldByName(banda.caixas[i]).IsNull()
                             && q->FieldByName(banda.caixas[i]).AsInteger() == 1;
        caixas[i]->setChecked(marcada);
    }
    const Field& fonte = q->FieldByName(banda.fonte);
    // Null stands for "Relatório", button 0; Gravar turns that button back into null.
    const int posicao = fonte.IsNull() ? 0 : fonte.AsInteger();
    // button() returns null for an id outside 0 to 4.
    if (QAbstractButton* opcao = grpFonte->button(posicao)) {
        opcao->setChecked(true);
    } else {
        // A code of no option: none is checked.
        grpFonte->setExclusive(false);
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted
        // around this loop and restored after it.
        for (QAbstractButton* b : grpFonte->buttons())
            b->setChecked(false);
        grpFonte->setExclusive(true);
    }
}

// Collects the assignments and their values for the columns this band has and writes them in one
// UPDATE. An exception from here refuses the closing, so the input is not lost.
void TFRsEditaQuebra::Gravar()
{
    const RsEQ::ColunasBanda& banda = RsEQ::colunasDa(FQuebra);
    QStringList atribuicoes;
    SqlBinds valores;
    // Adds the SET text and the value together, so they cannot drift apart. The footer band yields
    // "LinRodape = :LinRodape, ImpRodape4 = :ImpRodape4, FonteQuebra4 = :FonteQuebra4".
    auto coluna = [&atribuicoes, &valores](const char* nome, const Variant& valor) {
        const QString n = QString::fromLatin1(nome);
        atribuicoes << n + QStringLiteral(" = :") + n;
        valores.push_back({nome, valor});
    };
    // Takes the text and not the index, so a name typed by hand is stored too.
    for (std::size_t i = 0; i < 4; ++i)
        if (banda.listas[i])
            coluna(banda.listas[i], cbxCampo[i]->currentText());
    bool ok = false;
    const int linhas = edtLinhas->text().trimmed().toInt(&ok);
    // An empty edit is stored as 0.
    coluna(banda.linhas, ok ? linhas : 0);
    const std::array<QCheckBox*, 4> caixas = {chkNovaPagina, chkTodasPaginas, chkTitulosColunas, chkRodape};
    // Skips boxes without a column, such as the footer box in the detail band, which stays enabled
    // but has nowhere to be written.
    for (std::size_t i = 0; i < 4; ++i)
        if (banda.caixas[i])
            coluna(banda.caixas[i], caixas[i]->isChecked() ? 1 : 0);
    // "Relatório" (position 0) leaves the band on the report's own pitch.
    const int posicao = grpFonte->checkedId();
    // With no button checked, checkedId is -1 and null is written as well.
    coluna(banda.fonte, posicao >= 1 && posicao <= 4 ? Variant(posicao) : Variant::null());

    valores.push_back({"Codigo", Variant(FRelatorio)});
    // The SET list is never empty, since every band has a line column and a pitch column.
    KyExecSQL(RequireConnection(FConnection),
              QStringLiteral("UPDATE GeraLst SET ") + atribuicoes.join(QStringLiteral(", "))
                  + QStringLiteral(" WHERE Codigo = :Codigo"),
              valores);
}

// Returns true only after OK with the band written, so the caller can tell whether to refresh.
// Preparar may throw, and then the dialog is never shown.
bool ExibirRsEditaQuebra(SqlConnection* Connection, std::int64_t Codigo, int Banda)
{
    TFRsEditaQuebra dlg;
    dlg.setQuebra(Connection, Codigo, Banda);
    dlg.Preparar();
    return dlg.execute() == mrOk;
}
