/*
 * Builds two wizard pages of a ticket transfer and wires their controls to commands supplied by
 * the caller. MontarPaginasTransf makes the origin page, then the destination page, each with a
 * grid bound through a data source to one of the transfer's client datasets. Every control is
 * written back through the references in TControlesTransf, so the screen can reach it afterwards.
 * Clicks and keys run the callbacks of TPaginasTransf; no transfer rule is applied here. The
 * helpers above it create buttons, pages and labels with object names and lay them out in one
 * common arrangement.
 */
#include "PaginasTransf.h"

#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "TransferenciaViagem.h"
#include "uBaseAss.h"
#include "uControlesRotulados.h"
#include "uDetalhePassagem.h"
#include "uServicos.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <initializer_list>

namespace {

// Texts go through fromUtf8 because the captions carry accents, while object names are plain
// Latin-1. A null dica leaves the button without a tooltip, as the Verificar button does.
QPushButton* Botao(QWidget* pai, const char* nome, const char* texto, const char* dica)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(QLatin1String(nome));
    if (dica)
        b->setToolTip(QString::fromUtf8(dica));
    return b;
}

WizardPage* Pagina(TFBaseAss* Form, const char* Nome, const char* Titulo, const char* Subtitulo,
                   std::initializer_list<TKyJvWizardButtonKind> Botoes)
{
    auto* p = new WizardPage(Form->Assistente);
    p->setObjectName(QLatin1String(Nome));
    p->setTitle(QString::fromUtf8(Titulo));
    p->setSubtitle(QString::fromUtf8(Subtitulo));
    // The same set is shown and enabled, so a button left out of Botoes is neither. The
    // destination page passes no Next: its way forward is its own Confirmar button.
    p->setVisibleButtons(Botoes);
    p->setEnabledButtons(Botoes);
    return p;
}

// The buttons over the grid, the labels and legends under it.
void Dispor(WizardPage* Pagina, std::initializer_list<QPushButton*> Botoes, TKyDBGrid* Grade,
            std::initializer_list<QWidget*> Rodape)
{
    // The grid has stretch 1 and so takes the spare height; the stretch closing each row keeps
    // buttons and labels packed to the left.
    auto* l = new QVBoxLayout(Pagina);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : Botoes)
        botoes->addWidget(b);
    botoes->addStretch(1);
    l->addLayout(botoes);
    l->addWidget(Grade, 1);
    auto* status = new QHBoxLayout;
    for (QWidget* w : Rodape)
        status->addWidget(w);
    status->addStretch(1);
    l->addLayout(status);
}

QLabel* Rotulo(QWidget* Pai, const char* Nome)
{
    auto* l = new QLabel(Pai);
    l->setObjectName(QLatin1String(Nome));
    return l;
}

} // namespace

// The data sources receive the addresses of the transfer's datasets, so Transferencia must live as
// long as the grids. The lambdas copy the callbacks they need out of P, which therefore need not
// outlive the call.
void MontarPaginasTransf(TFBaseAss* Form, TTransferenciaViagem& Transferencia, const TPaginasTransf& P,
                         const TControlesTransf& C)
{
    using K = TKyJvWizardButtonKind;

    // The origin's tickets to mark.
    WizardPage* origem = Pagina(Form, P.NomeOrigem, "Passagens", P.SubtituloOrigem, {K::Back, K::Next, K::Cancel});
    C.pagOrigem = origem;
    C.dtsPasOrigem = new TKyDataSource(&Transferencia.cdsPasOrigem(), Form);
    TKyDBGrid* grade = C.grdPasOrigem = new TKyDBGrid(origem);
    grade->setObjectName(QStringLiteral("grdPasOrigem"));
    grade->setReadOnly(true);
    grade->setBooleanFields({QStringLiteral("Marcada")});
    grade->setDataSource(C.dtsPasOrigem);
    KyConnect(grade, &QAbstractItemView::clicked, Form, [grade, alternar = P.Alternar](const QModelIndex& i) {
        // The clicked index is checked against the column count before it is used on Columns(). A
        // click on another column leaves the marks as they are.
        const TColumn* c = i.column() < grade->ColumnCount() ? grade->Columns()[std::size_t(i.column())] : nullptr;
        if (c && c->FieldName() == QLatin1String("Marcada"))
            alternar();
    });
    grade->OnKeyDown = [alternar = P.Alternar](TDBGrid&, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Space) {
            // Key comes by reference; zeroing it reports the space bar as handled, so the grid
            // does not go on to treat it as typing.
            Key = 0;
            KyGuarded(alternar);
        }
    };
    C.navPasOrigemTodas = Botao(origem, "navPasOrigemTodas", "Todas", "Marcar todas");
    C.navPasOrigemNenhuma = Botao(origem, "navPasOrigemNenhuma", "Nenhuma", "Desmarcar todas");
    C.navPasOrigemDetalhes = Botao(origem, "navPasOrigemDetalhes", "Detalhes", "Detalhes da passagem");
    C.lblPasOrigemTotal = Rotulo(origem, "lblPasOrigemTotal");
    C.lblPasOrigemMarcadas = Rotulo(origem, "lblPasOrigemMarcadas");
    Dispor(origem, {C.navPasOrigemTodas, C.navPasOrigemNenhuma, C.navPasOrigemDetalhes}, grade,
           {C.lblPasOrigemTotal, C.lblPasOrigemMarcadas});
    KyConnect(C.navPasOrigemTodas, &QPushButton::clicked, Form, P.Todas);
    KyConnect(C.navPasOrigemNenhuma, &QPushButton::clicked, Form, P.Nenhuma);
    // The flag tells the shared callback which list to read: false for the origin's, true further
    // down for the destination's.
    KyConnect(C.navPasOrigemDetalhes, &QPushButton::clicked, Form, [d = P.Detalhes] { d(false); });

    // The list to commit, where only the new seat is typed.
    WizardPage* destino = Pagina(Form, P.NomeDestino, "Confirmação", P.SubtituloDestino, {K::Back, K::Cancel});
    C.pagDestino = destino;
    C.dtsPasDestino = new TKyDataSource(&Transferencia.cdsPasDestino(), Form);
    C.grdPasDestino = new TKyDBGrid(destino);
    C.grdPasDestino->setObjectName(QStringLiteral("grdPasDestino"));
    C.grdPasDestino->setBooleanFields({QStringLiteral("Transf")});
    C.grdPasDestino->setDataSource(C.dtsPasDestino);
    C.navPasDestinoVerificar = Botao(destino, "navPasDestinoVerificar", "Verificar", nullptr);
    C.navPasDestinoConfirmar = Botao(destino, "navPasDestinoConfirmar", "Confirmar", "Confirmar a transferência");
    C.navPasDestinoEmbarque = Botao(destino, "navPasDestinoEmbarque", "Embarque", "Trocar o seccionamento de embarque");
    C.navPasDestinoDesembarque =
        Botao(destino, "navPasDestinoDesembarque", "Desembarque", "Trocar o seccionamento de desembarque");
    C.navPasDestinoDetalhes = Botao(destino, "navPasDestinoDetalhes", "Detalhes", "Detalhes da passagem");
    // Confirmar starts disabled and nothing here enables it; the screen does that through its own
    // pointer when it sees fit.
    C.navPasDestinoConfirmar->setEnabled(false);
    C.lblPasDestinoTotal = Rotulo(destino, "lblPasDestinoTotal");
    C.lblPasDestinoTransferencias = Rotulo(destino, "lblPasDestinoTransferencias");
    Dispor(destino,
           {C.navPasDestinoVerificar, C.navPasDestinoConfirmar, C.navPasDestinoEmbarque, C.navPasDestinoDesembarque,
            C.navPasDestinoDetalhes},
           C.grdPasDestino,
           {C.lblPasDestinoTotal, C.lblPasDestinoTransferencias,
            LegendaCor(destino, QColor(Qt::green), QStringLiteral("Transferência")),
            LegendaCor(destino, QColor(Qt::red), QStringLiteral("Poltrona alterada"))});
    KyConnect(C.navPasDestinoVerificar, &QPushButton::clicked, Form, P.Verificar);
    KyConnect(C.navPasDestinoConfirmar, &QPushButton::clicked, Form, P.Confirmar);
    // One callback serves both stops: true changes the boarding stop, false the alighting stop.
    KyConnect(C.navPasDestinoEmbarque, &QPushButton::clicked, Form, [s = P.Seccionamento] { s(true); });
    KyConnect(C.navPasDestinoDesembarque, &QPushButton::clicked, Form, [s = P.Seccionamento] { s(false); });
    KyConnect(C.navPasDestinoDetalhes, &QPushButton::clicked, Form, [d = P.Detalhes] { d(true); });
    // The ticket detail belongs to ticket management, offered once it is registered.
    VincularServico<IDetalhePassagem>(C.navPasOrigemDetalhes);
    VincularServico<IDetalhePassagem>(C.navPasDestinoDetalhes);
}
