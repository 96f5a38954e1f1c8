/*
 * Builds the common part of a search dialog and keeps its buttons in step with the result. The
 * constructor lays out the parameters, search button, grid and count, and a derived dialog adds
 * its own fields through Parametro. A click on the search button closes the old result and calls
 * the derived Localizar, which can open its statement through Abrir; the count, Finish and the
 * focus are then updated from the query. The focus in turn decides which button Enter presses.
 */
#include "uLocalizarDlg.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFLocalizarDlg::TFLocalizarDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setBorderStyle(bsSizeable);
    resize(640, 460);
    // The query is released from its smart pointer and given this dialog as parent, so Qt deletes
    // it with the dialog.
    qryResultado = DM->CriarROQuery().release();
    qryResultado->setParent(this);
    qryResultado->setObjectName(QStringLiteral("qryResultado"));
    dtsResultado = new TKyDataSource(qryResultado, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));

    auto* layout = new QVBoxLayout(pagMestre);
    pnlParametros = new QWidget(pagMestre);
    pnlParametros->setObjectName(QStringLiteral("pnlParametros"));
    m_grade = new QGridLayout(pnlParametros);
    m_grade->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlParametros);

    edtLinha_Codigo = new TKyComboEdit(pnlParametros);
    edtLinha_Codigo->setObjectName(QStringLiteral("edtLinha_Codigo"));
    edtLinha_Codigo->setStrZero(5);
    edtLinha_Codigo->OnValidate = [this](QObject*) { edtLinha_CodigoValidate(); };
    KyConnect(edtLinha_Codigo->Button(), &QAbstractButton::clicked, this, [this] { edtLinha_CodigoButtonClick(); });
    edtLinha_Descricao = new TKyEdit(pnlParametros);
    edtLinha_Descricao->setObjectName(QStringLiteral("edtLinha_Descricao"));
    edtLinha_Descricao->setReadOnly(true);
    edtLinha_Descricao->setFocusPolicy(Qt::NoFocus);
    lblLinha_Codigo = Parametro("Linha", edtLinha_Codigo);
    Parametro(nullptr, edtLinha_Descricao, true);
    // These two controls are created but not placed on the grid; a derived dialog does that with
    // Parametro, in the position it wants.
    edtHorario_HoraSaida = new TKyEdit(pnlParametros);
    edtHorario_HoraSaida->setObjectName(QStringLiteral("edtHorario_HoraSaida"));
    cbxHorario_Sentido = new TKyComboBox(pnlParametros);
    cbxHorario_Sentido->setObjectName(QStringLiteral("cbxHorario_Sentido"));
    cbxHorario_Sentido->setItems({QString(), QStringLiteral("Ida"), QStringLiteral("Volta")});

    btnLocalizar = new QPushButton(QStringLiteral("&Localizar"), pagMestre);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    KyConnect(btnLocalizar, &QPushButton::clicked, this, [this] { btnLocalizarClick(); });
    layout->addWidget(btnLocalizar, 0, Qt::AlignLeft);

    grdResultado = new TKyDBGrid(pagMestre);
    grdResultado->setObjectName(QStringLiteral("grdResultado"));
    grdResultado->setDataSource(dtsResultado);
    grdResultado->setReadOnly(true);
    grdResultado->OnDblClick = [this](TDBGrid&) { grdResultadoDblClick(); };
    layout->addWidget(grdResultado, 1);
    lblRegistros = new QLabel(pagMestre);
    lblRegistros->setObjectName(QStringLiteral("lblRegistros"));
    layout->addWidget(lblRegistros);

    // This signal reports focus changes of the whole application, so focoMudou has to filter out
    // those of other windows.
    FEventos.Conectar(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* novo) { focoMudou(novo); });
    setActiveControl(edtLinha_Codigo);
}

// m_linha starts at -1, so the first control must open a new row. The constructor's calls put the
// "Linha" label at row 0, column 0 and its edit at column 1, then the description, beside it and
// unlabelled, at column 2. A labelled control added beside those would take columns 3 and 4.
QLabel* TFLocalizarDlg::Parametro(const char* Rotulo, QWidget* Controle, bool AoLado)
{
    if (AoLado) {
        ++m_coluna;
    } else {
        ++m_linha;
        m_coluna = 0;
    }
    QLabel* rotulo = nullptr;
    if (Rotulo) {
        rotulo = new QLabel(QString::fromUtf8(Rotulo), pnlParametros);
        rotulo->setBuddy(Controle);
        m_grade->addWidget(rotulo, m_linha, m_coluna++);
    }
    m_grade->addWidget(Controle, m_linha, m_coluna);
    return rotulo;
}

QLabel* TFLocalizarDlg::Parametro(const char* Rotulo, const TKyLayoutRow& Linha, bool AoLado)
{
    return Parametro(Rotulo, MontarControle(pnlParametros, Linha), AoLado);
}

void TFLocalizarDlg::FormShow()
{
    TFBaseDlg::FormShow();
    atualizarFinish();
    // Sets the default button for the starting field directly, without relying on a focus change
    // to be reported.
    focoMudou(edtLinha_Codigo);
}

void TFLocalizarDlg::atualizarFinish()
{
    const bool linhas = qryResultado->Active() && !qryResultado->IsEmpty();
    pagMestre->setButtonEnabled(TKyJvWizardButtonKind::Finish, linhas);
}

void TFLocalizarDlg::focoMudou(QWidget* Novo)
{
    // A null widget means that no widget has the focus now; the default button then stays as it
    // was, as it does when the focus moves to another window.
    if (!Novo || Novo->window() != window())
        return;
    // The focus may sit on a child of the grid, such as its viewport or a cell editor, and that
    // counts as the grid too.
    const bool grade = Novo == grdResultado || grdResultado->isAncestorOf(Novo);
    btnLocalizar->setDefault(!grade);
    if (grade)
        Assistente->SetDefaultButton(TKyJvWizardButtonKind::Finish);
    else
        Assistente->ClearDefaultButton();
}

void TFLocalizarDlg::btnLocalizarClick()
{
    // The old rows, Finish and the count are cleared before the search, so if Localizar throws,
    // nothing from the previous result can be confirmed.
    qryResultado->Close();
    atualizarFinish();
    lblRegistros->clear();
    Localizar();
    lblRegistros->setText(QString::number(qryResultado->RecordCount()) + QStringLiteral(" registro(s)"));
    atualizarFinish();
    // Moving the focus to the grid makes Finish the default through focoMudou, so a second Enter
    // confirms the current row. With no rows the focus stays on the search side.
    if (!qryResultado->IsEmpty())
        grdResultado->setFocus();
}

void TFLocalizarDlg::Abrir(const QString& Sql, const SqlBinds& Binds, std::initializer_list<TColunaLocalizar> Colunas)
{
    // The grid takes its columns when the controls come back: only the shown ones, with their titles.
    DisabledControls semGrade(*qryResultado);
    qryResultado->setSQL(Sql);
    qryResultado->bind(Binds);
    qryResultado->Open();
    // Fields are available once the query is open, so they are hidden and relabelled after Open.
    // Their order is not changed here: columns follow the statement, not the order of Colunas.
    for (const auto& f : qryResultado->Fields())
        f->setVisible(false);
    for (const TColunaLocalizar& c : Colunas) {
        Field& f = qryResultado->FieldByName(c.Campo);
        f.setVisible(true);
        f.setDisplayLabel(QString::fromUtf8(c.Titulo));
        f.setDisplayWidth(c.Largura);
        if (c.Formato)
            f.setDisplayFormat(QString::fromLatin1(c.Formato));
    }
}

void TFLocalizarDlg::grdResultadoDblClick()
{
    // The double click bypasses the Finish button, so it repeats the test for rows. A dialog not
    // shown modally has no result to set.
    if (IsShowingModal() && qryResultado->Active() && !qryResultado->IsEmpty())
        setModalResult(mrOk);
}

void TFLocalizarDlg::edtLinha_CodigoButtonClick()
{
    TLinha l;
    // When the search returns false, both edits keep what they had.
    if (!GetBusca().Linha(l, false))
        return;
    edtLinha_Codigo->setText(l.Codigo);
    edtLinha_Descricao->setText(l.Descricao);
    // Code and description come from the same search result, so the edit is marked as validated
    // once both are set.
    edtLinha_Codigo->setValidated(true);
}

void TFLocalizarDlg::edtLinha_CodigoValidate()
{
    const QString codigo = edtLinha_Codigo->Text();
    // An empty code clears the description without asking the data module.
    edtLinha_Descricao->setText(codigo.isEmpty() ? QString() : DM->Linha_Descricao(codigo));
}

// Only a zero-length text becomes null; there is no trimming, so a text of blanks is bound as it
// is.
Variant TFLocalizarDlg::TextoOuNulo(const QString& Texto)
{
    return Texto.isEmpty() ? Variant::null() : Variant(Texto);
}

Variant TFLocalizarDlg::HoraOuNula(TKyEdit* Edit)
{
    return Edit->IsNull() ? Variant::null() : Variant(Edit->AsShortTime());
}
