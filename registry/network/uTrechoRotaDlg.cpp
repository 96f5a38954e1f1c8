/*
 * Leads the user through a two-page wizard: first a route, then the two stops that bound a stretch
 * of it. The route query feeds the second page, which is enabled only while a route is available,
 * and the chosen stops are kept in FCompRotaInicial and FCompRotaFinal rather than in the edits.
 * Typing, searching and picking from the grid all set those records and then redraw the edits from
 * them. Entering the second page starts the choice afresh, and closing with OK checks it before
 * ExecutarTrechoRotaDlg copies it out.
 */
#include "uTrechoRotaDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QMenu>
#include <QPushButton>

#include <memory>

namespace {

const QString SSeccInicial = QStringLiteral("Seccionamento inicial");
const QString SSeccFinal = QStringLiteral("Seccionamento final");

// The route ids of the line's stretches, as numbers only.
QStringList idsRotas(const QString& lista)
{
    // Each piece is parsed and written back as a number because the result is placed directly in
    // the SQL text: "12, x,7" gives 12 and 7.
    QStringList r;
    for (const QString& p : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok)
            r << QString::number(id);
    }
    return r;
}

} // namespace

TFTrechoRotaDlg::TFTrechoRotaDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FTrechoRotaDlg"));
    setWindowTitle(QStringLiteral("Trecho de rota"));
    setBorderStyle(bsDialog);
    resize(550, 420);
    // An id of 0 stands for "nothing chosen" throughout the dialog, so it is set explicitly before
    // anything reads it.
    FSeccInicial.Id = 0;
    FCompRotaInicial.Id = 0;
    FCompRotaFinal.Id = 0;

    qryRota = new TKyZReadOnlyQuery(this);
    qryRota->setObjectName(QStringLiteral("qryRota"));
    dtsRota = new TKyDataSource(qryRota, this);
    qryCompRota = new TKyZReadOnlyQuery(this);
    qryCompRota->setObjectName(QStringLiteral("qryCompRota"));
    dtsCompRota = new TKyDataSource(qryCompRota, this);

    pagMestre->setTitle(QStringLiteral("Rota"));
    pagMestre->setSubtitle(QStringLiteral("Digite uma parte da descrição da rota e clique em Localizar. Em seguida "
                                          "selecione a rota desejada e clique em Avançar."));
    MontarPagina(
        this,
        {.Name = "pagMestre",
         .Source = dtsRota,
         .Rows = {
             {.Kind = ckEdit,
              .Name = "edtLocalizarRota",
              .Caption = "Procurar descrição contendo",
              .Into = &edtLocalizarRota},
             {.Kind = ckButton, .Name = "btnLocalizar", .Caption = "Localizar", .Beside = true, .Into = &btnLocalizar},
             {.Kind = ckGrid, .Name = "grdRota", .Into = &grdRota},
         }});
    grdRota->setReadOnly(true);
    KyConnect(btnLocalizar, &QPushButton::clicked, this, [this] { CarregarRotas(); });
    connect(edtLocalizarRota, &TKyEdit::entered, this, [this] { atualizarBotaoPadrao(); });
    connect(edtLocalizarRota, &TKyEdit::exited, this, [this] { atualizarBotaoPadrao(); });
    grdRota->OnDblClick = [this](TDBGrid&) { Assistente->selectNextPage(); };
    // The second page and the buttons depend on whether the query has rows, so they are worked out
    // again whenever its state changes.
    connect(dtsRota, &DataSource::stateChange, this, [this] {
        HabilitarPaginas();
        AtualizarBotoes();
    });

    pagTrecho = new WizardPage(Assistente);
    pagTrecho->setObjectName(QStringLiteral("pagTrecho"));
    pagTrecho->setTitle(QStringLiteral("Trecho"));
    pagTrecho->setSubtitle(QStringLiteral("Informe os seccionamentos inicial e final do trecho desejado. Em seguida "
                                          "clique em Concluir para confirmar a inclusão do trecho escolhido."));
    // Builds the click handler of one end. The flag is captured by value because the handler
    // outlives this call, while the route is read at click time, so the search follows the route
    // chosen by then. Giving up the search keeps the earlier stop.
    const auto buscar = [this](bool inicial) -> TNotifyEvent {
        return [this, inicial](QObject*) {
            TComplementoRota c;
            if (!GetBusca().ComplementoRota(c, Rota_Id()))
                return;
            (inicial ? FCompRotaInicial : FCompRotaFinal) = c;
            redesenhar(inicial ? edtSeccInicial_Codigo : edtSeccFinal_Codigo);
        };
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagTrecho", .Source = dtsCompRota, .Rows = {
        {.Kind = ckComboEdit, .Name = "edtSeccInicial_Codigo", .Caption = "Seccionamento inicial", .Width = 8,
         .OnButtonClick = buscar(true), .StrZero = 4, .OnValidate = [this](QObject*) { ValidarCodigo(true); },
         .Into = &edtSeccInicial_Codigo},
        {.Kind = ckEdit, .Name = "edtSeccInicial_Nome", .Beside = true, .ReadOnly = true, .Into = &edtSeccInicial_Nome},
        {.Kind = ckComboEdit, .Name = "edtSeccFinal_Codigo", .Caption = "Seccionamento final", .Width = 8,
         .OnButtonClick = buscar(false), .StrZero = 4, .OnValidate = [this](QObject*) { ValidarCodigo(false); },
         .Into = &edtSeccFinal_Codigo},
        {.Kind = ckEdit, .Name = "edtSeccFinal_Nome", .Beside = true, .ReadOnly = true, .Into = &edtSeccFinal_Nome},
        {.Kind = ckButton, .Name = "btnTodos", .Caption = "Todos", .Into = &btnTodos},
        {.Kind = ckButton, .Name = "btnTrecho", .Caption = "Trecho", .Beside = true, .Into = &btnTrecho},
        {.Kind = ckGrid, .Name = "grdTrecho", .Into = &grdTrecho},
    }});
    // clang-format on
    grdTrecho->setReadOnly(true);
    popTrecho = new QMenu(grdTrecho);
    popTrecho->setObjectName(QStringLiteral("popTrecho"));
    mniDefinirInicial = popTrecho->addAction(QStringLiteral("Definir como inicial"));
    mniDefinirInicial->setObjectName(QStringLiteral("mniDefinirInicial"));
    mniDefinirFinal = popTrecho->addAction(QStringLiteral("Definir como final"));
    mniDefinirFinal->setObjectName(QStringLiteral("mniDefinirFinal"));
    grdTrecho->setPopupMenu(popTrecho);
    connect(mniDefinirInicial, &QAction::triggered, this, [this] { DefinirParada(true); });
    connect(mniDefinirFinal, &QAction::triggered, this, [this] { DefinirParada(false); });
    // Fills the first end that is still empty, so two double clicks choose a whole stretch. A
    // locked initial stop is passed over, and with both ends filled nothing changes.
    grdTrecho->OnDblClick = [this](TDBGrid&) {
        if (edtSeccInicial_Codigo->Text().isEmpty() && edtSeccInicial_Codigo->isEnabled())
            DefinirParada(true);
        else if (edtSeccFinal_Codigo->Text().isEmpty())
            DefinirParada(false);
    };
    KyConnect(btnTodos, &QPushButton::clicked, this, [this] { CarregarTrecho(QString(), QString()); });
    // Both codes are validated first so that pending text is looked up before the grid is narrowed
    // to the stretch between them.
    KyConnect(btnTrecho, &QPushButton::clicked, this, [this] {
        edtSeccInicial_Codigo->Validate();
        edtSeccFinal_Codigo->Validate();
        CarregarTrecho(edtSeccInicial_Codigo->Text(), edtSeccFinal_Codigo->Text());
    });
    setActiveControl(edtLocalizarRota->Editor());
}

// Gives 0 when the query is closed or has no rows, so callers need not test it first.
int TFTrechoRotaDlg::Rota_Id() const
{
    return qryRota->Active() && !qryRota->IsEmpty() ? qryRota->FieldByName("Id").AsInteger() : 0;
}

void TFTrechoRotaDlg::HabilitarPaginas()
{
    pagTrecho->setPageEnabled(qryRota->Active() && !qryRota->IsEmpty());
}

void TFTrechoRotaDlg::FormShow()
{
    TFBaseAssMap::FormShow();
    // Done on show rather than in the constructor, because FSeccInicial and FExcetoRotas are
    // assigned after the dialog is created.
    CarregarRotas();
    atualizarBotaoPadrao();
}

void TFTrechoRotaDlg::CarregarRotas()
{
    // Conditions and binds grow side by side, so each named parameter is bound only when its
    // condition is part of the SQL.
    QStringList condicoes;
    SqlBinds binds;
    // With a fixed starting section, only routes that pass through it are offered; the second page
    // relies on this to find that stop on the chosen route.
    if (FSeccInicial.Id != 0) {
        condicoes << QStringLiteral("EXISTS(SELECT 1 FROM ComplementoRota WHERE ComplementoRota.Rota_Id = Rota.Id"
                                    " AND ComplementoRota.Seccionamento_Id = :SeccInicial_Id)");
        binds.push_back({"SeccInicial_Id", FSeccInicial.Id});
    }
    // A list of varying length is joined into the text instead of bound, which is why idsRotas
    // lets through only numbers. An empty list adds no condition, as NOT IN () would not be valid
    // SQL.
    const QStringList exceto = idsRotas(FExcetoRotas);
    if (!exceto.isEmpty())
        condicoes << QStringLiteral("Rota.Id NOT IN (%1)").arg(exceto.join(QLatin1Char(',')));
    const QString texto = edtLocalizarRota->Text().trimmed();
    // Matches the text anywhere in the description: "centro" is bound as "%centro%". A blank
    // search adds no condition and lists the routes that meet the other ones.
    if (!texto.isEmpty()) {
        condicoes << QStringLiteral("Rota.Descricao LIKE :Descricao");
        binds.push_back({"Descricao", QStringLiteral("%") + texto + QStringLiteral("%")});
    }
    qryRota->Close();
    qryRota->setConnection(&DM->Connection);
    qryRota->setSQL(
        QStringLiteral("SELECT Rota.Id, Rota.Descricao FROM Rota")
        + (condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND ")))
        + QStringLiteral(" ORDER BY Rota.Descricao"));
    qryRota->bind(binds);
    qryRota->Open();
    // Field settings come after Open, when the result's fields are there to be set, and are
    // applied on each search.
    qryRota->FieldByName("Id").setVisible(false);
    qryRota->FieldByName("Descricao").setDisplayLabel(QStringLiteral("Descrição"));
    qryRota->FieldByName("Descricao").setDisplayWidth(55);
    grdRota->setDataSource(dtsRota);
    HabilitarPaginas();
    AtualizarBotoes();
}

void TFTrechoRotaDlg::CarregarTrecho(const QString& CodigoInicial, const QString& CodigoFinal)
{
    qryCompRota->Close();
    qryCompRota->setConnection(&DM->Connection);
    // Finds the kilometre of each end by its code, then keeps the stops between the two. From km
    // 120 to km 40 the range is 40 to 120 and the sort uses the negated kilometre, so 120 comes
    // first; from 40 to 120 it ascends. If either code matches no stop, its kilometre is null and
    // the whole route is listed in ascending order. LIMIT 1 keeps a section that occurs twice on
    // the route from doubling every row.
    qryCompRota->setSQL(QStringLiteral(R"(
        SELECT ComplementoRota.Id, ComplementoRota.KmPercurso, Seccionamento.Id AS Secc_Id,
               Seccionamento.Codigo AS Secc_Codigo, Seccionamento.Nome AS Secc_Nome,
               Inicial.KmPercurso AS KmInicial, Final.KmPercurso AS KmFinal
          FROM ComplementoRota
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          LEFT JOIN (SELECT C.KmPercurso FROM ComplementoRota AS C JOIN Seccionamento AS S ON S.Id = C.Seccionamento_Id
                      WHERE C.Rota_Id = :Rota_Id AND S.Codigo = :CodigoInicial LIMIT 1) AS Inicial ON TRUE
          LEFT JOIN (SELECT C.KmPercurso FROM ComplementoRota AS C JOIN Seccionamento AS S ON S.Id = C.Seccionamento_Id
                      WHERE C.Rota_Id = :Rota_Id AND S.Codigo = :CodigoFinal LIMIT 1) AS Final ON TRUE
         WHERE ComplementoRota.Rota_Id = :Rota_Id
           AND (Inicial.KmPercurso IS NULL OR Final.KmPercurso IS NULL
                OR ComplementoRota.KmPercurso BETWEEN LEAST(Inicial.KmPercurso, Final.KmPercurso)
                                                  AND GREATEST(Inicial.KmPercurso, Final.KmPercurso))
         ORDER BY IF(Inicial.KmPercurso IS NOT NULL AND Final.KmPercurso IS NOT NULL
                     AND Inicial.KmPercurso >= Final.KmPercurso, -ComplementoRota.KmPercurso, ComplementoRota.KmPercurso))"));
    qryCompRota->bind({{"Rota_Id", Rota_Id()}, {"CodigoInicial", CodigoInicial}, {"CodigoFinal", CodigoFinal}});
    qryCompRota->Open();
    // Hides everything first, so the ids and kilometres the query needs stay out of the grid and
    // only the code and name are shown.
    for (const auto& f : qryCompRota->Fields())
        f->setVisible(false);
    qryCompRota->FieldByName("Secc_Codigo").setVisible(true);
    qryCompRota->FieldByName("Secc_Codigo").setDisplayLabel(QStringLiteral("Código"));
    qryCompRota->FieldByName("Secc_Nome").setVisible(true);
    qryCompRota->FieldByName("Secc_Nome").setDisplayLabel(QStringLiteral("Nome"));
    qryCompRota->FieldByName("Secc_Nome").setDisplayWidth(45);
    grdTrecho->setDataSource(dtsCompRota);
}

void TFTrechoRotaDlg::ValidarCodigo(bool Inicial)
{
    TKyComboEdit* edit = Inicial ? edtSeccInicial_Codigo : edtSeccFinal_Codigo;
    TComplementoRota& escolhido = Inicial ? FCompRotaInicial : FCompRotaFinal;
    // Cleared before the lookup so that a code not found on this route cannot keep the id of the
    // stop chosen before it.
    escolhido = TComplementoRota{};
    escolhido.Id = 0;
    escolhido.Seccionamento.Id = 0;
    const QString codigo = edit->Text();
    if (!codigo.isEmpty()) {
        // Searching within the current route means that a section which exists elsewhere still
        // counts as not found here.
        auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
            SELECT ComplementoRota.Id, Seccionamento.Id AS Secc_Id, Seccionamento.Nome
              FROM ComplementoRota
              JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
             WHERE ComplementoRota.Rota_Id = :Rota_Id AND Seccionamento.Codigo = :Codigo)"),
                             {{"Rota_Id", Rota_Id()}, {"Codigo", codigo}});
        if (!q->IsEmpty()) {
            escolhido.Id = q->FieldByName("Id").AsInteger();
            escolhido.Seccionamento.Id = q->FieldByName("Secc_Id").AsInteger();
            escolhido.Seccionamento.Nome = q->FieldByName("Nome").AsString();
        }
        // The code is kept even when no stop matches. The redraw then leaves the user's text in
        // the edit with a blank name, and the zero id is what makes OK refuse it.
        escolhido.Seccionamento.Codigo = codigo;
    }
    redesenhar(edit);
}

void TFTrechoRotaDlg::DefinirParada(bool Inicial)
{
    // The popup and the double click can both arrive with no stops listed, in which case there is
    // no row to read.
    if (!qryCompRota->Active() || qryCompRota->IsEmpty())
        return;
    TComplementoRota& escolhido = Inicial ? FCompRotaInicial : FCompRotaFinal;
    // The grid row already holds everything about the stop, so no lookup is needed. The code is
    // copied too, because the redraw takes the edit's text from this record.
    escolhido.Id = qryCompRota->FieldByName("Id").AsInteger();
    escolhido.Seccionamento.Id = qryCompRota->FieldByName("Secc_Id").AsInteger();
    escolhido.Seccionamento.Codigo = qryCompRota->FieldByName("Secc_Codigo").AsString();
    escolhido.Seccionamento.Nome = qryCompRota->FieldByName("Secc_Nome").AsString();
    redesenhar(Inicial ? edtSeccInicial_Codigo : edtSeccFinal_Codigo);
}

void TFTrechoRotaDlg::redesenhar(TKyComboEdit* Origem)
{
    // A code typed in the other edit and not validated yet is the user's, not the chosen stop's.
    const auto desenhar = [Origem](TKyComboEdit* codigo, TKyEdit* nome, const TComplementoRota& parada) {
        // Origem is the edit whose stop has just been set and is always redrawn. A null Origem
        // redraws both, which the page change needs in order to wipe leftover text.
        if (Origem && codigo != Origem && !codigo->Validated())
            return;
        codigo->setText(parada.Seccionamento.Codigo);
        // An id of 0 blanks the name, so a stale name never stands beside an unknown code.
        nome->setText(parada.Id != 0 ? parada.Seccionamento.Nome : QString());
        // Set after the text, since the edit now shows exactly what the stored stop holds.
        codigo->setValidated(true);
    };
    desenhar(edtSeccInicial_Codigo, edtSeccInicial_Nome, FCompRotaInicial);
    desenhar(edtSeccFinal_Codigo, edtSeccFinal_Nome, FCompRotaFinal);
}

void TFTrechoRotaDlg::atualizarBotaoPadrao()
{
    // Enter follows the focus: in the search edit it runs Localizar, elsewhere on the first page
    // it goes to the next page, and on the second it finishes.
    const bool naBusca = Assistente->activePage() == pagMestre && edtLocalizarRota->Editor()->hasFocus();
    btnLocalizar->setDefault(naBusca);
    Assistente->button(WizardButtonKind::Next)->setDefault(!naBusca && Assistente->activePage() == pagMestre);
    Assistente->button(WizardButtonKind::Finish)->setDefault(Assistente->activePage() == pagTrecho);
}

void TFTrechoRotaDlg::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
    if (Assistente->activePage() == pagTrecho) {
        // The stops belong to one route, and the user may have gone back and picked another, so
        // both are forgotten on each entry.
        FCompRotaInicial = TComplementoRota{};
        FCompRotaInicial.Id = 0;
        FCompRotaInicial.Seccionamento.Id = 0;
        FCompRotaFinal = FCompRotaInicial;
        redesenhar();
        const bool livre = FSeccInicial.Id == 0;
        // The fixed section has to be looked up again for each route, because the stop's id
        // differs from one route to another even when the code is the same.
        if (!livre) {
            edtSeccInicial_Codigo->setText(FSeccInicial.Codigo);
            ValidarCodigo(true);
        }
        // A starting section given by the caller cannot be replaced, neither by typing nor through
        // the grid's menu. The edit's enabled state is also what the double click and the close
        // query test.
        edtSeccInicial_Codigo->setEnabled(livre);
        mniDefinirInicial->setEnabled(livre);
        CarregarTrecho(QString(), QString());
    } else {
        // Leaving the page drops the list of stops, which belongs to the route that may now
        // change.
        qryCompRota->Close();
    }
    atualizarBotaoPadrao();
}

void TFTrechoRotaDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseAssMap::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    // OK can arrive with a code typed but not yet looked up, so pending text is validated before
    // the ids are tested. A locked initial stop was already resolved when the page opened.
    if (edtSeccInicial_Codigo->isEnabled())
        edtSeccInicial_Codigo->Validate();
    edtSeccFinal_Codigo->Validate();
    // Zero covers both an empty edit and a code that is not on the route. The focus moves before
    // the error is raised, since raising leaves the method.
    if (FCompRotaInicial.Id == 0) {
        edtSeccInicial_Codigo->Editor()->setFocus();
        RaiseError(QStringLiteral("Valor inválido no campo '%1'").arg(SSeccInicial));
    }
    if (FCompRotaFinal.Id == 0) {
        edtSeccFinal_Codigo->Editor()->setFocus();
        RaiseError(QStringLiteral("Valor inválido no campo '%1'").arg(SSeccFinal));
    }
    // Compares codes, not the stops' ids, so two passes of the route through the same section are
    // refused as well.
    if (FCompRotaInicial.Seccionamento.Codigo == FCompRotaFinal.Seccionamento.Codigo) {
        edtSeccFinal_Codigo->Editor()->setFocus();
        RaiseError(QStringLiteral("'%1' e '%2' não podem ser iguais.").arg(SSeccInicial, SSeccFinal));
    }
}

bool ExecutarTrechoRotaDlg(TTrechoRota& TrechoRota, const TSeccionamento& SeccInicial, const QString& ExcetoRotas)
{
    std::unique_ptr<TFTrechoRotaDlg> dlg(CreateForm<TFTrechoRotaDlg>());
    dlg->FExcetoRotas = ExcetoRotas;
    dlg->FSeccInicial = SeccInicial;
    // On cancel the caller's TrechoRota is left untouched.
    if (dlg->ShowModal() != mrOk)
        return false;
    // The dialog object outlives its window here, so its query is still open on the chosen route
    // and can be read before dlg is destroyed.
    TrechoRota.Rota.Id = dlg->qryRota->FieldByName("Id").AsInteger();
    TrechoRota.Rota.Descricao = dlg->qryRota->FieldByName("Descricao").AsString();
    TrechoRota.CompRotaInicial = dlg->FCompRotaInicial;
    TrechoRota.CompRotaFinal = dlg->FCompRotaFinal;
    return true;
}
