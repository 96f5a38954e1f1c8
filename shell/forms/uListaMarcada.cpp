/*
 * Builds a wizard page with a grid of markable rows and a foot of count and buttons, and keeps the
 * marks through reloads. Preparar must first define the dataset; Carregar then fills it, and
 * MarcarTodas, Marcadas and AtualizarMarcadas work on its rows. Entering edit on a row is itself
 * the toggle, so each method that edits rows in code raises m_carregando meanwhile. The screen's
 * AoMudar follows loads, refreshes and row moves.
 */
#include "uListaMarcada.h"

#include "DateTime.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyWaitDlg.h"
#include "KyZQuery.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>

TKyListaMarcada::TKyListaMarcada(TFBaseAss* Form, TKyPaginaMarcada Layout) : QObject(Form), m_layout(std::move(Layout))
{
    // Held in a local because the page description takes only a pointer to the name, which must
    // last until MontarPagina returns.
    const QByteArray grade = QByteArray("grd") + m_layout.Dados;
    Fonte = FontePagina(Form, m_layout.Dados, Dados);
    Pagina = MontarPagina(Form, {.Name = m_layout.Pagina,
                                 .Title = m_layout.Titulo,
                                 .Subtitle = m_layout.Subtitulo,
                                 .Source = Fonte,
                                 .Rows = {{.Kind = ckGrid, .Name = grade.constData(), .Into = &Grade}}});
    Grade->setBooleanFields({QStringLiteral("Marcada")});
    // Called while a cell is painted, so values are read by drawn row through ViewValue and the
    // dataset's current row isn't moved. Fundo may change the background of any column; the font
    // colours below depend on the column drawn.
    Grade->OnGetColor = [this](TKyDBGrid& g, const Field& f, QColor& fundo, QColor& fonte) {
        const int linha = g.DrawnRow();
        if (linha < 0)
            return;
        const auto valor = [this, linha](const char* campo) {
            return Dados->ViewValue(linha, Dados->FieldByName(QLatin1String(campo)));
        };
        if (m_layout.Fundo)
            m_layout.Fundo(linha, fundo);
        const QString nome = f.FieldName();
        if (nome == QLatin1String("DataSaida") || nome == QLatin1String("HoraSaida")) {
            // Date and time are joined before comparing: a trip leaving today at 14:30 turns red
            // in both columns from 14:30 on, not from midnight.
            const QDateTime saida(valor("DataSaida").toDateTime().toQDate(), valor("HoraSaida").toDateTime().toQTime());
            if (saida <= QDateTime::currentDateTime())
                fonte = QColor(Qt::red);
        } else if (nome == QLatin1String("Confirmada")) {
            if (!valor("Confirmada").toBool())
                fonte = QColor(Qt::red);
        } else if (nome == QLatin1String("Situacao")) {
            const QString s = valor("Situacao").toString();
            if (s.compare(QStringLiteral("Bloqueada"), Qt::CaseInsensitive) == 0)
                fonte = QColor(Qt::magenta);
            else if (s.compare(QStringLiteral("Cancelada"), Qt::CaseInsensitive) == 0)
                fonte = QColor(Qt::red);
            else if (s.compare(QStringLiteral("Concluída"), Qt::CaseInsensitive) == 0)
                fonte = QColor(Qt::blue);
        }
    };
    if (m_layout.AoClicarDuasVezes)
        KyConnect(Grade, &TKyDBGrid::doubleClicked, this, [this] { m_layout.AoClicarDuasVezes(); });

    // The foot: the count and the key at the left, the buttons at the right.
    QWidget* conteudo = Grade->parentWidget();
    auto* rodape = new QHBoxLayout;
    Rodape = new QLabel(QString::fromUtf8(m_layout.ContagemInicial), conteudo);
    Rodape->setObjectName(QStringLiteral("lblRodape"));
    rodape->addWidget(Rodape);
    if (m_layout.Legenda)
        rodape->addWidget(m_layout.Legenda(conteudo));
    rodape->addStretch(1);
    for (const TKyBotaoLista& b : m_layout.Botoes) {
        auto* botao = new QPushButton(QString::fromUtf8(b.Texto), conteudo);
        botao->setObjectName(QLatin1String(b.Nome));
        botao->setToolTip(QString::fromUtf8(b.Dica));
        rodape->addWidget(botao);
        // The action is copied into the handler, so the button doesn't depend on the layout's list
        // of buttons.
        KyConnect(botao, &QPushButton::clicked, this, [acao = b.Acao] { acao(); });
        if (b.Into)
            *b.Into = botao;
    }
    static_cast<QBoxLayout*>(conteudo->layout())->addLayout(rodape);

    // A click on a row toggles its mark and posts it at once.
    Dados->AfterEdit = [this](DataSet&) {
        // Without this test, rows edited by MarcarTodas or AtualizarMarcadas would have their mark
        // flipped and be posted before the caller had filled them.
        if (m_carregando)
            return;
        Field& m = Dados->FieldByName("Marcada");
        m.setAsBoolean(!m.AsBoolean());
        Dados->Post();
    };
    Dados->AfterScroll = [this](DataSet&) {
        if (m_layout.AoMudar)
            m_layout.AoMudar();
    };
}

// Criar runs only while the dataset is closed; later calls keep its columns and just drop the
// rows. The guard lowers the flag even if Criar throws, otherwise clicks would stop toggling
// marks.
void TKyListaMarcada::Preparar(const std::function<void()>& Criar)
{
    m_carregando = true;
    auto fim = qScopeGuard([this] { m_carregando = false; });
    if (Dados->Active())
        Dados->EmptyDataSet();
    else
        Criar();
}

void TKyListaMarcada::mostrarContagem()
{
    Rodape->setText(QString::fromUtf8(m_layout.Contagem).arg(Dados->RecordCount()));
}

void TKyListaMarcada::Carregar(TKyZReadOnlyQuery& Consulta, const TPreencher& Preencher)
{
    // Taken before the rows are emptied, as the marks live only in them. With 7 and 9 marked and a
    // query returning 8 and 9, only 9 comes back marked.
    const QList<int> antes = Marcadas();
    m_carregando = true;
    // Declared outside the block below, so AoMudar runs after the controls are enabled again and
    // with the flag already lowered, also when the load fails.
    auto fim = qScopeGuard([this] {
        m_carregando = false;
        if (m_layout.AoMudar)
            m_layout.AoMudar();
    });
    {
        DisabledControls quieto(*Dados);
        Dados->EmptyDataSet();
        const QSet<int> marcar(antes.begin(), antes.end());
        for (Consulta.First(); !Consulta.Eof(); Consulta.Next()) {
            Dados->Append();
            Preencher(Consulta);
            // The query's first column must be the row's id. Set after Preencher, so the kept mark
            // wins over anything that wrote to the field.
            Dados->FieldByName("Marcada").setAsBoolean(marcar.contains(Consulta.FieldAt(0).AsInteger()));
            Dados->Post();
        }
        Dados->First();
    }
    mostrarContagem();
}

void TKyListaMarcada::MarcarTodas(bool Marcar)
{
    if (!Dados->Active())
        return;
    m_carregando = true;
    auto fim = qScopeGuard([this] { m_carregando = false; });
    // Walking the rows moves the cursor, so it is put back when the loop ends.
    DisabledControls quieto(*Dados, DisabledControls::RestoreCursor);
    for (Dados->First(); !Dados->Eof(); Dados->Next()) {
        Dados->Edit();
        Dados->FieldByName("Marcada").setAsBoolean(Marcar);
        Dados->Post();
    }
}

// Walks the rows by index, leaving the current one alone, and returns ids in the order shown. An
// unopened dataset gives an empty list, which lets Carregar ask before anything was loaded.
QList<int> TKyListaMarcada::Marcadas(int Confirmada) const
{
    QList<int> ids;
    if (!Dados->Active())
        return ids;
    // Settles a pending edit first, so that the rows read below hold its values.
    Dados->CheckBrowseMode();
    for (int r = 0; r < Dados->RecordCount(); ++r) {
        if (!Dados->ViewValue(r, Dados->FieldByName("Marcada")).toBool())
            continue;
        const bool confirmada = Dados->ViewValue(r, Dados->FieldByName("Confirmada")).toBool();
        // Negative means no filter. With 0 a confirmed row is skipped, with 1 an unconfirmed one.
        if (Confirmada >= 0 && confirmada != (Confirmada == 1))
            continue;
        ids << Dados->ViewValue(r, Dados->FieldByName("Id")).toInt();
    }
    return ids;
}

void TKyListaMarcada::AtualizarMarcadas(
    const std::function<std::unique_ptr<TKyZReadOnlyQuery>(const QList<int>& Ids)>& Ler, const TPreencher& Preencher,
    bool Cancelavel)
{
    const QList<int> ids = Marcadas();
    if (ids.isEmpty())
        return;
    const int atual = Dados->IsEmpty() ? 0 : Dados->FieldByName("Id").AsInteger();
    // One read of every marked row, then the rows matched by id.
    std::unique_ptr<TKyZReadOnlyQuery> q = Ler(ids);
    // Maps each id to its record number in the result, so a row is reached directly instead of
    // scanning the query for every mark.
    QHash<int, int> linhas;
    for (q->First(); !q->Eof(); q->Next())
        linhas.insert(q->FieldAt(0).AsInteger(), q->RecNo());

    TKyWaitDlg espera;
    espera.setShowCancel(Cancelavel);
    espera.setConfirmCancel(false);
    m_carregando = true;
    Grade->setEnabled(false);
    // Runs on success, on a stop and on an error alike. If the row that was current has been
    // removed, the list goes to its first row.
    auto fim = qScopeGuard([this, atual] {
        m_carregando = false;
        Grade->setEnabled(true);
        if (!Dados->Locate(QStringLiteral("Id"), Variant(atual)))
            Dados->First();
        mostrarContagem();
        if (m_layout.AoMudar)
            m_layout.AoMudar();
    });
    espera.Show(QStringLiteral("Aguarde enquanto o sistema atualiza os dados..."));
    try {
        DisabledControls quieto(*Dados);
        // Goes by the ids collected beforehand, not by dataset position, so deleting a row can't
        // make the loop skip the next.
        for (int id : ids) {
            if (!Dados->Locate(QStringLiteral("Id"), Variant(id)))
                continue;
            const auto achada = linhas.constFind(id);
            if (achada == linhas.constEnd()) {
                Dados->Delete();
            } else {
                q->setRecNo(*achada);
                // The mark survives as long as Preencher doesn't write it, since the row is edited
                // in place.
                Dados->Edit();
                Preencher(*q);
                Dados->Post();
            }
            // Asked only after a row is posted or deleted, so stopping here leaves whole rows:
            // those done stay refreshed, the rest keep their old values.
            if (Cancelavel)
                espera.Update(true);
        }
    } catch (const EAbort&) {
        // A stop isn't an error and ends here, dropping a row left half filled; other exceptions
        // go on to the caller.
        if (Dados->State() != TDataSetState::dsBrowse)
            Dados->Cancel();
    }
    espera.Close();
}
