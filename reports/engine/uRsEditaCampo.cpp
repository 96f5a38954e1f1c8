/*
 * Edits one GeraDet row of a report layout, or adds a label row, in a tool window that stays open
 * beside the designer. The two Exibir functions find or create the editor, hand it the key through
 * setElemento and run a loader, Preparar or InserirLabel. The loader fills the controls and sets
 * FInserindo, by which Gravar later chooses between insert and update. The stored colour and mask
 * are kept beside their controls, so that an untouched one goes back unchanged. Both save buttons
 * go through Salvar, which writes and then has the designer repaint.
 */
#include "uRsEditaCampo.h"

#include "Exception.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "RsLayout.h"
#include "SqlQuery.h"
#include "SqlTransaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <climits>
#include <functional>

namespace RsEditaCampoDetalhe {

// The masks offered; the first item is no mask.
const QStringList& Mascaras()
{
    // Built once, on the first call. LimparControles refills the combo from it at each load,
    // because Preparar may have appended a stored mask that is not listed here.
    static const QStringList lista = {
        QString(),
        QStringLiteral("00"),
        QStringLiteral("000"),
        QStringLiteral("0000"),
        QStringLiteral("000,000"),
        QStringLiteral("#00.00 %"),
        QStringLiteral("##0.00"),
        QStringLiteral("###,##0.00"),
        QStringLiteral("###,###,##0.00"),
        QStringLiteral("###,###,###,##0.00"),
        QStringLiteral("<<Extenso>>"),
        QStringLiteral("<<Extenso>>**"),
        QStringLiteral("hh:mm"),
        QStringLiteral("dd/mm/yyyy"),
    };
    return lista;
}

// The kinds of total, in the order of the list, with the code each stores in Contar.
struct TipoTotal {
    // Shown in the combo and read as UTF-8, since "Média" has an accent; the code below is plain
    // ASCII and is compared with the column as it stands.
    const char* texto;
    const char* codigo;
};
// The position here is the combo index, and Preparar and Gravar translate through it in both
// directions: a stored "C" selects index 1, and index 1 is written as "C".
const std::array<TipoTotal, 3> TiposTotal = {{{"Somar", "S"}, {"Contar", "C"}, {"Média", "M"}}};

// The macro choices and the title text each one puts in place.
struct Macro {
    const char* opcao;
    const char* texto;
};
// Indexed by the choice made in the macro dialog, which is filled in this same order.
const std::array<Macro, 6> Macros = {{{"Número da página", "&PAGE&"},
                                      {"Data atual", "&DATA&"},
                                      {"Hora atual", "&HORA&"},
                                      {"Título do relatório", "&TITULO&"},
                                      {"Linha horizontal", "&LINHA(F)&"},
                                      {"Box", "&BOX(5,T)&"}}};

// The validator restricts only what is typed: text set in code is not checked, and an empty edit
// stays possible. That is why the values are read through inteiroDe, with a fallback.
QLineEdit* novoInteiro(QWidget* parent, const char* nome)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setValidator(new QIntValidator(0, INT_MAX, edit));
    edit->setMaximumWidth(70);
    return edit;
}

QCheckBox* novaCaixa(QWidget* parent, const char* nome, const QString& texto)
{
    auto* caixa = new QCheckBox(texto, parent);
    caixa->setObjectName(QString::fromLatin1(nome));
    return caixa;
}

// The edit's number; `vazio` when it holds none.
int inteiroDe(const QLineEdit* edit, int vazio)
{
    // toInt fails on empty text and on a number too large for int, such as 3000000000; both then
    // give the fallback.
    bool ok = false;
    const int valor = edit->text().trimmed().toInt(&ok);
    return ok ? valor : vazio;
}

// The form in which the check boxes are stored; ligado reads it back.
int marca(const QCheckBox* caixa)
{
    return caixa->isChecked() ? 1 : 0;
}

// Null counts as off, and so does a number other than 1.
bool ligado(const Field& campo)
{
    return !campo.IsNull() && campo.AsInteger() == 1;
}

// The swatch of the colour button: the colour, or a crossed white box for a stored value that is
// no colour of its own (null, or one of the old platform's special colours).
QIcon amostra(const QColor& cor)
{
    // The same size as the icon size given to cbxCor in the constructor, so the swatch is not
    // scaled down.
    QPixmap pm(36, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // One pixel short each way, because drawRect with a one-pixel pen reaches one pixel beyond the
    // rectangle's width and height; at full size the right and bottom edges would fall outside the
    // pixmap.
    const QRect caixa(0, 0, pm.width() - 1, pm.height() - 1);
    p.fillRect(caixa, cor.isValid() ? cor : QColor(Qt::white));
    p.setPen(QColor(Qt::gray));
    p.drawRect(caixa);
    if (!cor.isValid())
        p.drawLine(caixa.topLeft(), caixa.bottomRight());
    return QIcon(pm);
}

} // namespace RsEditaCampoDetalhe

namespace RsEC = RsEditaCampoDetalhe;

// Red stays in the lowest byte, green moves up 8 bits and blue 16: red 255, green 128, blue 0
// gives 255 + 128 * 256 = 33023. Alpha is dropped.
std::int64_t RsCorParaLegada(const QColor& cor)
{
    const QColor rgb = cor.toRgb();
    return std::int64_t(rgb.red()) | (std::int64_t(rgb.green()) << 8) | (std::int64_t(rgb.blue()) << 16);
}

// Builds and wires the controls without reading the database. The window has an element to work on
// only after setElemento and one of the loaders have run.
TFRsEditaCampo::TFRsEditaCampo(QWidget* AOwner) : TFBase(AOwner)
{
    setObjectName(QStringLiteral("FRsEditaCampo"));
    setWindowTitle(QStringLiteral("Edição de campo"));
    setBorderStyle(bsToolWindow);
    setBorderIcons(biSystemMenu);
    // On top of the designer, which stays usable beside it.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    lblMontagem = new QLabel(QStringLiteral("Montagem da área de detalhe:"), this);
    lblMontagem->setObjectName(QStringLiteral("lblMontagem"));
    lblPagina = new QLabel(QStringLiteral("1/1"), this);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    topo->addWidget(lblMontagem);
    topo->addStretch();
    topo->addWidget(lblPagina);
    layout->addLayout(topo);

    auto* grade = new QGridLayout;
    // Adds only the caption to the grid; the caller places the control itself, one column further
    // right.
    auto rotulo = [this, grade](const QString& texto, QWidget* controle, int linha, int coluna) {
        auto* label = new QLabel(texto, this);
        label->setBuddy(controle);
        grade->addWidget(label, linha, coluna);
    };

    edtNomeCampo = new QLineEdit(this);
    edtNomeCampo->setObjectName(QStringLiteral("edtNomeCampo"));
    // The name stays locked for an existing element, whose update does not write NomeCampo.
    // InserirLabel unlocks it for a new label.
    edtNomeCampo->setReadOnly(true);
    edtNomeCampo->setMaxLength(255);
    rotulo(QStringLiteral("Nome"), edtNomeCampo, 0, 0);
    grade->addWidget(edtNomeCampo, 0, 1, 1, 3);
    edtTipoCampo = new QLineEdit(this);
    edtTipoCampo->setObjectName(QStringLiteral("edtTipoCampo"));
    edtTipoCampo->setReadOnly(true);
    edtTipoCampo->setFocusPolicy(Qt::ClickFocus);
    rotulo(QStringLiteral("Tipo"), edtTipoCampo, 0, 4);
    grade->addWidget(edtTipoCampo, 0, 5);

    edtTamanhoCampo = RsEC::novoInteiro(this, "edtTamanhoCampo");
    rotulo(QStringLiteral("Tamanho"), edtTamanhoCampo, 1, 0);
    grade->addWidget(edtTamanhoCampo, 1, 1);
    edtLinhaCampo = RsEC::novoInteiro(this, "edtLinhaCampo");
    rotulo(QStringLiteral("Linha"), edtLinhaCampo, 1, 2);
    grade->addWidget(edtLinhaCampo, 1, 3);
    edtColunaCampo = RsEC::novoInteiro(this, "edtColunaCampo");
    rotulo(QStringLiteral("Coluna"), edtColunaCampo, 1, 4);
    grade->addWidget(edtColunaCampo, 1, 5);

    cboMascaraCampo = new QComboBox(this);
    cboMascaraCampo->setObjectName(QStringLiteral("cboMascaraCampo"));
    cboMascaraCampo->addItems(RsEC::Mascaras());
    rotulo(QStringLiteral("Máscara"), cboMascaraCampo, 2, 0);
    grade->addWidget(cboMascaraCampo, 2, 1, 1, 3);
    cbxCor = new QToolButton(this);
    cbxCor->setObjectName(QStringLiteral("cbxCor"));
    cbxCor->setIconSize(QSize(36, 14));
    rotulo(QStringLiteral("Cor"), cbxCor, 2, 4);
    grade->addWidget(cbxCor, 2, 5);

    cboTotalizador = new QComboBox(this);
    cboTotalizador->setObjectName(QStringLiteral("cboTotalizador"));
    // Items "0" to "10". Preparar selects by text and Gravar converts the text back to a number,
    // so neither depends on the item's position.
    for (int i = 0; i <= 10; ++i)
        cboTotalizador->addItem(QString::number(i));
    cboTotalizador->setCurrentIndex(0);
    rotulo(QStringLiteral("Totalizar"), cboTotalizador, 3, 0);
    grade->addWidget(cboTotalizador, 3, 1);
    cboTipoTotalizador = new QComboBox(this);
    cboTipoTotalizador->setObjectName(QStringLiteral("cboTipoTotalizador"));
    for (const RsEC::TipoTotal& t : RsEC::TiposTotal)
        cboTipoTotalizador->addItem(QString::fromUtf8(t.texto));
    rotulo(QStringLiteral("Tipo"), cboTipoTotalizador, 3, 2);
    grade->addWidget(cboTipoTotalizador, 3, 3);

    edtTituloCampo = new QLineEdit(this);
    edtTituloCampo->setObjectName(QStringLiteral("edtTituloCampo"));
    edtTituloCampo->setMaxLength(255);
    edtTituloCampo->setMinimumWidth(260);
    btnMacro = new QToolButton(this);
    btnMacro->setObjectName(QStringLiteral("btnMacro"));
    btnMacro->setText(QStringLiteral("..."));
    auto* titulo = new QHBoxLayout;
    titulo->setSpacing(2);
    titulo->addWidget(edtTituloCampo, 1);
    titulo->addWidget(btnMacro);
    rotulo(QStringLiteral("Título / conteúdo"), edtTituloCampo, 4, 0);
    grade->addLayout(titulo, 4, 1, 1, 5);
    layout->addLayout(grade);

    auto* estilos = new QHBoxLayout;
    chkNegritoCampo = RsEC::novaCaixa(this, "chkNegritoCampo", QStringLiteral("Negrito"));
    chkItalico = RsEC::novaCaixa(this, "chkItalico", QStringLiteral("Itálico"));
    chkCentralizadoCampo = RsEC::novaCaixa(this, "chkCentralizadoCampo", QStringLiteral("No centro"));
    chkDireita = RsEC::novaCaixa(this, "chkDireita", QStringLiteral("À direita"));
    for (QCheckBox* caixa : {chkNegritoCampo, chkItalico, chkCentralizadoCampo, chkDireita})
        estilos->addWidget(caixa);
    estilos->addStretch();
    layout->addLayout(estilos);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
    btnAplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    btnAplicar->setObjectName(QStringLiteral("btnAplicar"));
    btnAplicar->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnAplicar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);

    // textChanged also fires when code sets the text, so loading an element and choosing a macro
    // pass through edtTituloCampoChange just as typing does.
    KyConnect(edtTituloCampo, &QLineEdit::textChanged, this, [this] { edtTituloCampoChange(); });
    KyConnect(btnMacro, &QToolButton::clicked, this, [this] { btnMacroClick(); });
    KyConnect(cbxCor, &QToolButton::clicked, this, [this] { cbxCorClick(); });
    // OK and Aplicar can use plain connect, because Salvar catches what Gravar throws and the
    // repaint and the closing each run inside KyGuarded.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnAplicar, &QPushButton::clicked, this, [this] { btnAplicarClick(); });
    KyConnect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });

    // Nothing is stored or picked yet, so the button starts out with the crossed box.
    MostrarCor();
    setActiveControl(edtTituloCampo);
    resize(sizeHint());
}

TFRsEditaCampo::~TFRsEditaCampo() = default;

// Only records the key and the designer; the controls keep their old content. A loader must follow
// at once, since Gravar combines this key with whatever the controls show. The connection and the
// designer are borrowed: the editor never deletes them, and they must outlive its use of them.
void TFRsEditaCampo::setElemento(SqlConnection* Connection, std::int64_t Ordem, std::int64_t Relatorio,
                                 const QString& Tipo, int Quebra, TRsDesenho* Designer)
{
    FConnection = Connection;
    FOrdem = Ordem;
    FRelatorio = Relatorio;
    FTipo = Tipo;
    FQuebra = Quebra;
    FRsLayout = Designer;
}

// Needed before InserirLabel, which copies the cell into the row and column edits. The column
// comes first, then the row.
void TFRsEditaCampo::setCelula(int Coluna, int Linha)
{
    FColuna = Coluna;
    FLinha = Linha;
}

// The mask is switched together with the totals, as a new label is inserted without any of the
// three. Disabling does not clear the values: when an existing label is updated, Gravar still
// writes what these controls hold.
void TFRsEditaCampo::HabilitarTotais(bool habilitar)
{
    cboTotalizador->setEnabled(habilitar);
    cboTipoTotalizador->setEnabled(habilitar);
    cboMascaraCampo->setEnabled(habilitar);
}

// A picked colour wins over the stored one. An invalid result makes amostra draw the crossed box
// and makes cbxCorClick start from black.
QColor TFRsEditaCampo::CorMostrada() const
{
    if (FCorEscolhida)
        return *FCorEscolhida;
    return FCorGravada.isNullOrUnassigned() ? QColor() : RsCorLegada(FCorGravada.toInt64());
}

void TFRsEditaCampo::MostrarCor()
{
    cbxCor->setIcon(RsEC::amostra(CorMostrada()));
}

// One editor serves one element after another, so the remembered colour and mask are reset along
// with the controls; otherwise a value of the previous element could be written into the next one.
void TFRsEditaCampo::LimparControles()
{
    for (QLineEdit* edit : {edtNomeCampo, edtTipoCampo, edtTamanhoCampo, edtLinhaCampo, edtColunaCampo})
        edit->clear();
    edtTituloCampo->clear();
    for (QCheckBox* caixa : {chkNegritoCampo, chkItalico, chkCentralizadoCampo, chkDireita})
        caixa->setChecked(false);
    // Refilled rather than just deselected, to drop an extra mask that Preparar appended for the
    // previous element.
    cboMascaraCampo->clear();
    cboMascaraCampo->addItems(RsEC::Mascaras());
    // Filling an empty combo selects its first item, so the selection is removed explicitly.
    cboMascaraCampo->setCurrentIndex(-1);
    FMascaraGravada = Variant::null();
    FIndiceMascaraGravada = -1;
    cboTotalizador->setCurrentIndex(0);
    cboTipoTotalizador->setCurrentIndex(-1);
    FCorGravada = Variant::null();
    // Without this, a colour picked for the previous element would take precedence over the stored
    // colour of the next.
    FCorEscolhida.reset();
    MostrarCor();
}

// Clears everything first and then fills from the row. If no row matches the key, the controls
// simply stay cleared.
void TFRsEditaCampo::Preparar()
{
    FInserindo = false;
    LimparControles();
    edtNomeCampo->setReadOnly(true);
    // Labels, Tipo "L" in either case, get the totals and the mask disabled.
    HabilitarTotais(FTipo.compare(QLatin1String("L"), Qt::CaseInsensitive) != 0);

    auto q = KyOpenQuery(
        RequireConnection(FConnection),
        QStringLiteral("SELECT NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Totalizar, "
                       "Contar, Cor, Negrito, Italico, Centralizado, Direita, "
                       "CASE WHEN Tipo = 'C' THEN 'Campo' ELSE 'Label' END AS DescTipo "
                       "FROM GeraDet WHERE Ordem = :Ordem AND Relatorio = :Relatorio AND Tipo = :Tipo "
                       "AND Quebra = :Quebra"),
        {{"Ordem", Variant(FOrdem)}, {"Relatorio", Variant(FRelatorio)}, {"Tipo", FTipo}, {"Quebra", FQuebra}});
    if (q->IsEmpty())
        return;

    edtNomeCampo->setText(q->FieldByName("NomeCampo").AsString());
    edtTipoCampo->setText(q->FieldByName("DescTipo").AsString());
    edtTamanhoCampo->setText(q->FieldByName("SizeCampo").AsString());
    edtLinhaCampo->setText(q->FieldByName("Linha").AsString());
    edtColunaCampo->setText(q->FieldByName("Coluna").AsString());

    const Field& totalizar = q->FieldByName("Totalizar");
    // Null selects nothing, and Gravar turns index -1 back into null, so null and a stored 0 stay
    // distinct.
    cboTotalizador->setCurrentIndex(totalizar.IsNull() ? -1 : cboTotalizador->findText(totalizar.AsString()));
    const QString contar = q->FieldByName("Contar").AsString();
    // Stays -1 when Contar holds none of the codes; nothing is then selected, and Gravar writes
    // null for it.
    int tipo = -1;
    for (std::size_t i = 0; i < RsEC::TiposTotal.size(); ++i)
        if (contar == QLatin1String(RsEC::TiposTotal[i].codigo))
            tipo = int(i);
    cboTipoTotalizador->setCurrentIndex(tipo);

    const Field& cor = q->FieldByName("Cor");
    // Kept as the raw number and not as a QColor, because a special value has no QColor that could
    // be turned back into it.
    FCorGravada = cor.IsNull() ? Variant::null() : Variant(cor.AsInt64());
    MostrarCor();

    chkNegritoCampo->setChecked(RsEC::ligado(q->FieldByName("Negrito")));
    chkItalico->setChecked(RsEC::ligado(q->FieldByName("Italico")));
    chkCentralizadoCampo->setChecked(RsEC::ligado(q->FieldByName("Centralizado")));
    chkDireita->setChecked(RsEC::ligado(q->FieldByName("Direita")));

    // A stored mask the list lacks (the designer gives integer fields one) shows as an item of
    // its own, so that saving other settings keeps it.
    const Field& mascara = q->FieldByName("MascCampo");
    // Null is remembered apart from the text, since the combo can show only text. MascaraAGravar
    // hands this value back while the selection is unchanged.
    FMascaraGravada = mascara.IsNull() ? Variant::null() : Variant(mascara.AsString());
    // Case matters here: a stored "HH:MM" does not match the listed "hh:mm" and gets an item of
    // its own. The list has 14 items, so an added one lands at index 14.
    int indice = cboMascaraCampo->findText(mascara.AsString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (indice < 0) {
        cboMascaraCampo->addItem(mascara.AsString());
        indice = cboMascaraCampo->count() - 1;
    }
    cboMascaraCampo->setCurrentIndex(indice);
    // Recorded after the possible append, so that it points at the item really shown.
    FIndiceMascaraGravada = indice;

    // Set after the size. The change handler fills in 999 for a line without a size, and loading
    // the size later would overwrite that.
    edtTituloCampo->setText(q->FieldByName("TituloCampo").AsString());
}

// Proposes the next free number among all labels of the report, whatever their band. With Label3,
// Label12 and LabelX stored it proposes Label13; with none, Label1. It is only a proposal: the
// user may change the name, and Gravar checks it again under the lock.
void TFRsEditaCampo::InserirLabel()
{
    auto q = KyOpenQuery(RequireConnection(FConnection),
                         QStringLiteral("SELECT NomeCampo FROM GeraDet WHERE Relatorio = :Relatorio AND Tipo = 'L' "
                                        "AND NomeCampo LIKE 'Label%'"),
                         {{"Relatorio", Variant(FRelatorio)}});
    // The maximum is taken over numbers, because as text "Label9" would sort after "Label12".
    qlonglong maior = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString nome = q->FieldByName("NomeCampo").AsString();
        bool ok = false;
        // Skips the five letters of "Label"; a remainder that is not a number leaves ok false and
        // the name is passed over.
        const qlonglong numero = nome.mid(5).toLongLong(&ok);
        if (ok && numero > maior)
            maior = numero;
    }

    // Must come before the lines below, since it would wipe the proposed name and the cell.
    LimparControles();
    FInserindo = true;
    // Set here as well as by the caller, so the type agrees with FInserindo and with the 'L' that
    // Gravar inserts.
    FTipo = QStringLiteral("L");
    edtNomeCampo->setReadOnly(false);
    edtNomeCampo->setText(QStringLiteral("Label") + QString::number(maior + 1));
    edtTipoCampo->setText(QStringLiteral("Label"));
    HabilitarTotais(false);
    edtLinhaCampo->setText(QString::number(FLinha));
    edtColunaCampo->setText(QString::number(FColuna));
}

// Runs on every change of the title. The tooltip on the size edit gives the length of the text,
// the number Gravar uses when the size is empty or zero. For line and box macros the tooltip is
// left alone, as the length of the macro text is not the size of what it draws.
void TFRsEditaCampo::edtTituloCampoChange()
{
    const QString texto = edtTituloCampo->text();
    // Ignores case, so the "&LINHA(F)&" of the macro list matches as well as a hand-typed
    // "&linha".
    const bool linha = texto.contains(QLatin1String("&Linha"), Qt::CaseInsensitive);
    if (!linha && !texto.contains(QLatin1String("&Box"), Qt::CaseInsensitive))
        edtTamanhoCampo->setToolTip(QString::number(texto.length()));
    // A line without a size runs to the right margin.
    if (linha && edtTamanhoCampo->text().isEmpty())
        edtTamanhoCampo->setText(QStringLiteral("999"));
}

void TFRsEditaCampo::btnMacroClick()
{
    TKyRadioDlg dlg;
    // The editor is itself a window that stays on top, so a dialog without this style could open
    // behind it.
    dlg.setFormStyle(fsStayOnTop);
    dlg.setTitle(QStringLiteral("Opções de macro"));
    QStringList opcoes;
    for (const RsEC::Macro& m : RsEC::Macros)
        opcoes << QString::fromUtf8(m.opcao);
    dlg.setItems(opcoes);
    if (!dlg.Execute())
        return;
    const int escolha = dlg.ItemIndex();
    // The macro replaces the whole title and is not inserted at the cursor. An index outside the
    // list, such as -1 for no choice, leaves the title as it is.
    if (escolha >= 0 && escolha < int(RsEC::Macros.size()))
        edtTituloCampo->setText(QString::fromUtf8(RsEC::Macros[std::size_t(escolha)].texto));
}

void TFRsEditaCampo::cbxCorClick()
{
    // Black is just the dialog's starting point when there is no colour to show. Cancelling leaves
    // FCorEscolhida unset, so the stored value is still the one written back.
    QColor inicial = CorMostrada();
    if (!inicial.isValid())
        inicial = QColor(Qt::black);
    QColorDialog dlg(inicial, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Changes only the editor's state; the colour reaches the database with the next Gravar.
    FCorEscolhida = dlg.currentColor();
    MostrarCor();
}

// For a new label FCorGravada is null, so null is inserted unless a colour was picked.
Variant TFRsEditaCampo::CorAGravar() const
{
    return FCorEscolhida ? Variant(RsCorParaLegada(*FCorEscolhida)) : FCorGravada;
}

// An unchanged selection returns the remembered value, which keeps a stored null from turning into
// text. With nothing selected the result is an empty string, otherwise the text of the chosen
// item.
Variant TFRsEditaCampo::MascaraAGravar() const
{
    const int indice = cboMascaraCampo->currentIndex();
    if (indice == FIndiceMascaraGravada && indice >= 0)
        return FMascaraGravada;
    return indice < 0 ? QString() : cboMascaraCampo->currentText();
}

void TFRsEditaCampo::Gravar()
{
    SqlConnection& conexao = RequireConnection(FConnection);
    const QString titulo = edtTituloCampo->text();
    // An empty or zero size becomes the title's length and is put into the edit, so the user sees
    // what is stored: "Total geral" gives 11.
    if (RsEC::inteiroDe(edtTamanhoCampo, 0) == 0)
        edtTamanhoCampo->setText(QString::number(titulo.length()));
    // The edit holds a number by now, either typed or the length just set; an empty title without
    // a size is stored with size 0.
    const int tamanho = RsEC::inteiroDe(edtTamanhoCampo, 1);
    const int linha = RsEC::inteiroDe(edtLinhaCampo, 0);
    const int coluna = RsEC::inteiroDe(edtColunaCampo, 0);

    if (FInserindo) {
        const QString nome = edtNomeCampo->text();
        // The name is checked and the label written under the report's lock, so that two
        // workstations cannot both add a label of that name.
        SqlTransaction tx(conexao);
        // Locks the report's GeraLst row, because a label that does not exist yet has no row of
        // its own to lock. The result is not needed; a second workstation waits here until the
        // first transaction ends.
        KyScalar(conexao, QStringLiteral("SELECT Codigo FROM GeraLst WHERE Codigo = :Relatorio FOR UPDATE"),
                 {{"Relatorio", Variant(FRelatorio)}});
        const Variant existe =
            KyScalar(conexao,
                     QStringLiteral("SELECT 1 FROM GeraDet WHERE Relatorio = :Relatorio AND Tipo = 'L' "
                                    "AND NomeCampo = :Nome LIMIT 1"),
                     {{"Relatorio", Variant(FRelatorio)}, {"Nome", nome}});
        // Leaves by exception before the insert and the commit, so nothing is written.
        if (!existe.isNullOrUnassigned())
            RaiseControlError(edtNomeCampo, QStringLiteral("Nome de campo não pode ser duplicado."));
        // Totalizar, Contar and MascCampo are left out, as their controls are disabled for a new
        // label. FOrdem plays no part in the insert either.
        KyExecSQL(
            conexao,
            QStringLiteral("INSERT INTO GeraDet (Relatorio, NomeCampo, Tipo, TituloCampo, SizeCampo, Linha, Coluna, "
                           "Negrito, Italico, Centralizado, Direita, Cor, Imprimir, Quebra) VALUES (:Relatorio, "
                           ":NomeCampo, 'L', :TituloCampo, :SizeCampo, :Linha, :Coluna, :Negrito, :Italico, "
                           ":Centralizado, :Direita, :Cor, 1, :Quebra)"),
            {{"Relatorio", Variant(FRelatorio)},
             {"NomeCampo", nome},
             {"TituloCampo", titulo},
             {"SizeCampo", tamanho},
             {"Linha", linha},
             {"Coluna", coluna},
             {"Negrito", RsEC::marca(chkNegritoCampo)},
             {"Italico", RsEC::marca(chkItalico)},
             {"Centralizado", RsEC::marca(chkCentralizadoCampo)},
             {"Direita", RsEC::marca(chkDireita)},
             {"Cor", CorAGravar()},
             {"Quebra", FQuebra}});
        // Also ends the lock taken above, so it must stay after both the check and the insert.
        tx.commit();
        return;
    }

    // The reverse of the lookup in Preparar: no selection is written as null.
    const int tipo = cboTipoTotalizador->currentIndex();
    const Variant contar = tipo >= 0 && tipo < int(RsEC::TiposTotal.size())
                               ? Variant(QString::fromLatin1(RsEC::TiposTotal[std::size_t(tipo)].codigo))
                               : Variant::null();
    const Variant totalizar =
        cboTotalizador->currentIndex() < 0 ? Variant::null() : Variant(cboTotalizador->currentText().toInt());
    // NomeCampo and Imprimir are not touched. The WHERE uses the same four key columns as the
    // query in Preparar, so the row written is the one that was loaded.
    KyExecSQL(conexao,
              QStringLiteral("UPDATE GeraDet SET TituloCampo = :TituloCampo, SizeCampo = :SizeCampo, Linha = :Linha, "
                             "Coluna = :Coluna, Totalizar = :Totalizar, Contar = :Contar, Negrito = :Negrito, "
                             "Italico = :Italico, Centralizado = :Centralizado, Direita = :Direita, Cor = :Cor, "
                             "MascCampo = :MascCampo WHERE Ordem = :Ordem AND Relatorio = :Relatorio AND Tipo = :Tipo "
                             "AND Quebra = :Quebra"),
              {{"TituloCampo", titulo},
               {"SizeCampo", tamanho},
               {"Linha", linha},
               {"Coluna", coluna},
               {"Totalizar", totalizar},
               {"Contar", contar},
               {"Negrito", RsEC::marca(chkNegritoCampo)},
               {"Italico", RsEC::marca(chkItalico)},
               {"Centralizado", RsEC::marca(chkCentralizadoCampo)},
               {"Direita", RsEC::marca(chkDireita)},
               {"Cor", CorAGravar()},
               {"MascCampo", MascaraAGravar()},
               {"Ordem", Variant(FOrdem)},
               {"Relatorio", Variant(FRelatorio)},
               {"Tipo", FTipo},
               {"Quebra", FQuebra}});
}

void TFRsEditaCampo::Salvar()
{
    // The exception ends here, so that the repaint below also follows a failed write.
    try {
        Gravar();
    } catch (...) {
        HandleControlException();
    }
    // The designer may be null, in which case there is nothing to repaint. The repaint reads the
    // database, so it has to come after Gravar.
    if (FRsLayout)
        KyGuarded([this] { FRsLayout->Repintar(); });
}

// Saves before closing, since Gravar reads its values from the controls of this window.
void TFRsEditaCampo::btnOKClick()
{
    Salvar();
    KyGuarded([this] { Close(); });
}

void TFRsEditaCampo::btnAplicarClick()
{
    Salvar();
}

void TFRsEditaCampo::btnCancelarClick()
{
    Close();
}

namespace RsEditaCampoDetalhe {

// The editor that is open: a closed one may wait a moment to be freed and no longer counts.
TFRsEditaCampo* editorAberto()
{
    // The cast relies on OpenForms returning only windows of the class whose meta-object is
    // passed.
    for (QWidget* w : OpenForms(TFRsEditaCampo::staticMetaObject))
        if (w->isVisible())
            return static_cast<TFRsEditaCampo*>(w);
    return nullptr;
}

// The open editor, or a new one kept with the designer's window, or else with the window that
// runs modally, so that it takes input while the designer runs modally.
TFRsEditaCampo* obterEditor(TRsDesenho* Designer)
{
    // An open editor is reused whichever designer it was created for; the caller then gives it the
    // new one through setElemento.
    if (TFRsEditaCampo* aberto = editorAberto())
        return aberto;
    // TRsDesenho is no widget itself. The cast succeeds when the designer's class also derives
    // from QWidget, and gives null for a null Designer.
    QWidget* dono = dynamic_cast<QWidget*>(Designer);
    if (!dono)
        dono = QApplication::activeModalWidget();
    return CreateForm<TFRsEditaCampo>(dono);
}

// Loads the editor and shows it; a new editor that could not be loaded is freed again.
void carregar(TFRsEditaCampo* editor, const std::function<void()>& carga)
{
    // Has to be read before the load. obterEditor returns either a visible editor or one just
    // created and still hidden, so being hidden means new.
    const bool novo = !editor->isVisible();
    try {
        carga();
    } catch (...) {
        // An editor that was already open is left to the user; a new one was never shown and would
        // otherwise linger unseen.
        if (novo)
            delete editor;
        throw;
    }
    BringFormToFront(editor);
}

} // namespace RsEditaCampoDetalhe

void ExibirRsEditaCampo(SqlConnection* Connection, std::int64_t Ordem, std::int64_t Relatorio, bool Exibir,
                        TRsDesenho* Designer, const QString& Tipo, int Quebra)
{
    // Tested before obterEditor, which would create an editor where none is open.
    if (!Exibir && !RsEC::editorAberto())
        return;
    TFRsEditaCampo* editor = RsEC::obterEditor(Designer);
    editor->setElemento(Connection, Ordem, Relatorio, Tipo, Quebra, Designer);
    RsEC::carregar(editor, [editor] { editor->Preparar(); });
}

void ExibirRsNovoLabel(SqlConnection* Connection, std::int64_t Ordem, std::int64_t Relatorio, bool Exibir,
                       TRsDesenho* Designer, int Coluna, int Linha, int Quebra)
{
    if (!Exibir && !RsEC::editorAberto())
        return;
    TFRsEditaCampo* editor = RsEC::obterEditor(Designer);
    editor->setElemento(Connection, Ordem, Relatorio, QStringLiteral("L"), Quebra, Designer);
    // The type is fixed as "L" above, and the cell must be in place before InserirLabel runs.
    editor->setCelula(Coluna, Linha);
    RsEC::carregar(editor, [editor] { editor->InserirLabel(); });
}

void FecharRsEditaCampo()
{
    // Every editor, also one closed a moment ago and not yet freed.
    for (QWidget* w : OpenForms(TFRsEditaCampo::staticMetaObject)) {
        auto* editor = static_cast<TFRsEditaCampo*>(w);
        // A visible editor is closed in the regular way first. The delete then frees it at once,
        // so none is left pointing at a designer that is going away.
        if (editor->isVisible())
            editor->Close();
        delete editor;
    }
}
