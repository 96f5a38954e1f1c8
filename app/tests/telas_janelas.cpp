// Every registered opener's window opened on the demo database on a 1366x768 screen, as the
// administrator of the first start meets it: the window (and each dialog it opens on the way)
// lies within the screen, no button caption is cut, no page shows the base form's design-time
// "Title"/"Subtitle" texts, a grid starts at its first column and titles its shown columns with labels (also after the
// search of a find dialog on the way), a window opened from the main menu carries the item's
// caption or its form's own title, and opening it shows no error. A failure names the opener and
// the window.

#include "telas_apoio.h"

#include "KyConnect.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyMessageBox.h"
#include "KywwDBNavigator.h"
#include "Wizard.h"
#include "uAbridores.h"
#include "uBase.h"
#include "uBaseAss.h"
#include "uMenuPrincipal.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QAbstractScrollArea>
#include <QAbstractItemView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <set>

namespace {

using namespace kytelas;

// The part of a button's width its caption gets; shorter than the caption's own width, the
// caption shows cut or elided.
bool legendaCortada(const QAbstractButton* b)
{
    // The verdict compares two widths in pixels: the caption in the button's own font, and the
    // room left once everything drawn beside the caption is taken off. Each kind of button loses a
    // different part, so the room is worked out per kind below.
    QString texto = b->text();
    // An ampersand marks the shortcut letter and is not drawn, so "&Salvar" is measured as
    // "Salvar". Left in, it would make captions that fit look too wide.
    texto.remove(QLatin1Char('&'));
    // A button without text, such as one showing just an icon, has no caption that could be cut.
    if (texto.isEmpty())
        return false;
    const int largura = b->fontMetrics().horizontalAdvance(texto);
    // Starts as the button's whole width. The tool button and the check or radio box subtract from
    // it, while the push button replaces it with the rectangle its style reports.
    int disponivel = b->width();
    if (auto* t = qobject_cast<const QToolButton*>(b)) {
        // An icon-only tool button keeps its text without painting it, so its width says nothing
        // about the caption.
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return false;
        // A fixed allowance for the tool button's border and padding. With a 16 px icon beside the
        // text, a 100 px button leaves 100 - 6 - 16 - 4 = 74 px for its caption.
        disponivel -= 6;
        if (t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !t->icon().isNull())
            disponivel -= t->iconSize().width() + 4;
    } else if (qobject_cast<const QPushButton*>(b)) {
        QStyleOptionButton opcao;
        // Copies the widget's rectangle, state and font metrics into the option. The style
        // computes the contents rectangle from these, so the call must come before subElementRect.
        opcao.initFrom(b);
        opcao.text = texto;
        opcao.icon = b->icon();
        opcao.iconSize = b->iconSize();
        // Asking the style keeps the measure right whatever frame and padding the running style
        // draws. The result is relative to the button, and just its width matters here.
        disponivel = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcao, b).width();
        // The contents rectangle holds the icon as well as the text, so the icon and a 4 px gap
        // come off before the caption is compared.
        if (!b->icon().isNull())
            disponivel -= b->iconSize().width() + 4;
    } else {
        // Check and radio boxes: the caption beside the indicator.
        disponivel -= 20;
    }
    // A caption exactly as wide as its room counts as whole; one pixel more counts as cut.
    return largura > disponivel;
}

// Whether a container shows only part of the control (a scroll area's view aside, which scrolls).
bool recortado(const QWidget* c, const QWidget* janela)
{
    // The control's rectangle in its own coordinates. The loop moves it into each ancestor's
    // coordinates on the way up without clipping it, so its full size is tested against every
    // container reached.
    QRect r = c->rect();
    // Climbs from the control to the window and stops there, since the window's own place on the
    // screen is checked by medidas. A widget without a parent also ends the climb.
    for (const QWidget* w = c; w != janela && w->parentWidget(); w = w->parentWidget()) {
        const QWidget* pai = w->parentWidget();
        // pos() is relative to the parent, so adding it turns the rectangle into the parent's
        // coordinates. An 80 px wide control at x 5 spans 5 to 84, which a 60 px wide panel (0 to
        // 59) does not contain.
        r.translate(w->pos());
        // A container whose parent is a scroll area is taken as its viewport. What lies past its
        // edge can be scrolled to, so the climb ends with "not cut" and the containers further out
        // are not consulted. A container below the viewport that cuts the control has already been
        // reported by then.
        if (qobject_cast<const QAbstractScrollArea*>(pai->parentWidget()))
            return false;
        if (!pai->rect().contains(r))
            return true;
    }
    return false;
}

// A figure, a date, a time or a document number: nothing of it may be cut off.
bool ehCifra(const QString& texto)
{
    // An optional sign or opening parenthesis, an optional "R$", then a digit, then digits and
    // separators alone up to the end. "R$ 1.234,56", "(12,50)" and "01/02/2025 10:30" match; "12
    // dias" does not, because of its letters. It is static because the function runs for each
    // sampled grid cell and the pattern needs compiling once.
    static const QRegularExpression cifra(QStringLiteral(R"(^[-+(]?(R\$ ?)?\d[\d.,:/ ()%-]*$)"));
    // The expression is anchored at both ends, so blanks padding a value are trimmed first or they
    // would keep it from matching at the start.
    return cifra.match(texto.trimmed()).hasMatch();
}

// The width a line edit gives its text: its contents less its margins and its side buttons.
int larguraTexto(const QLineEdit* e)
{
    // Works inwards from the line edit's frame: the style's contents rectangle, then the text
    // margins, then the widgets lying inside the edit. Each step can only narrow the rectangle.
    QStyleOptionFrame opcao;
    opcao.initFrom(e);
    // initFrom fills in the general widget state and not the frame width, which is set by hand. A
    // frameless edit gets 0, so that no frame is taken off the room for its text.
    opcao.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, e) : 0;
    QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, e);
    r = r.marginsRemoved(e->textMargins());
    // Direct children alone: these are the widgets placed over the edit itself, such as a clear
    // button at its end. The search includes hidden ones, which take no room and are skipped
    // below.
    for (const QWidget* lado : e->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!lado->isVisibleTo(e) || qobject_cast<const QMenu*>(lado))
            continue;
        // The centre of the child tells which end it occupies. In a 200 px edit, a button at x 178
        // pulls the right edge to 177, and a 16 px one at x 2 ends at 17 and pushes the left edge
        // to 18. Taking the minimum and maximum lets several buttons on one side add up without
        // widening the room again.
        if (lado->geometry().center().x() > e->width() / 2)
            r.setRight(std::min(r.right(), lado->x() - 1));
        else
            r.setLeft(std::max(r.left(), lado->geometry().right() + 1));
    }
    // The line edit's own margin on either side of the text.
    return r.width() - 2 * 2;
}

// The cut texts among a window's visible controls: a figure or a date in an edit, the choice of a
// combo box, a label's caption, a grid column's title and the figures of its first rows.
QStringList textosCortados(QWidget* janela)
{
    // Collects one line of text per cut control, with the control's name, the text and the width
    // found. The kinds of control are gone through one after the other, and an empty list means
    // nothing measured here is cut. Callers compare these lines as strings, so their wording and
    // numbers also serve as the finding's identity.
    QStringList r;
    // isVisibleTo asks whether the control would show if the window does, which leaves out
    // controls on pages that are not in front. Those are measured when their page becomes the
    // active one. A control of zero width has no text to show and is left out too.
    auto visivel = [janela](const QWidget* w) { return w->isVisibleTo(janela) && w->width() > 0; };
    // The search goes through all levels, so it also finds the line edits inside editable combo
    // boxes and spin boxes, not just the free-standing ones.
    for (QLineEdit* e : janela->findChildren<QLineEdit*>()) {
        // An edit with another echo mode shows mask characters or nothing instead of its text, so
        // measuring the text would say nothing about the screen.
        if (!visivel(e) || e->echoMode() != QLineEdit::Normal)
            continue;
        // displayText is what the edit draws, which can differ from the stored text, for instance
        // when an input mask adds its blanks and separators.
        const QString texto = e->displayText();
        // A line edit directly inside a combo box holds the chosen entry. Such a choice must be
        // readable whole even when it is words and not a figure.
        const bool escolha = qobject_cast<QComboBox*>(e->parentWidget());
        // Ordinary words in a plain edit may run past its end, since the user can move through
        // them. A figure is different: "1.234,56" cut to "1.234" reads as another value.
        if (texto.isEmpty() || (!escolha && !ehCifra(texto)))
            continue;
        if (e->fontMetrics().horizontalAdvance(texto) > larguraTexto(e)) {
            // A combo box, a spin box or a labelled edit is named by the control that holds the line edit.
            QWidget* pai = e->parentWidget();
            // A labelled edit is recognised by its focus proxy: the holder hands its focus on to
            // this very line edit. The finding then gives the holder's name and width, although
            // the cut was measured on the line edit inside it.
            const bool composto = escolha || qobject_cast<QAbstractSpinBox*>(pai) || (pai && pai->focusProxy() == e);
            const QWidget* dono = composto ? pai : e;
            r << QStringLiteral("texto cortado em %1: \"%2\" (%3 px)")
                     .arg(dono->objectName(), texto)
                     .arg(dono->width());
        }
    }
    // Combo boxes with a fixed list have no line edit, so the loop above does not meet them.
    // Editable ones are skipped here because that loop has already measured them.
    for (QComboBox* c : janela->findChildren<QComboBox*>()) {
        if (!visivel(c) || c->isEditable() || c->currentText().isEmpty())
            continue;
        // The option is filled by hand with what the style needs to place the parts of the box:
        // the general state, that it is not editable, and the text shown.
        QStyleOptionComboBox opcao;
        opcao.initFrom(c);
        opcao.editable = false;
        opcao.currentText = c->currentText();
        // The edit field is the part of the box left for the text once the frame and the arrow are
        // taken off. The comparison below also keeps 2 px of it free.
        const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, c);
        if (c->fontMetrics().horizontalAdvance(c->currentText()) > campo.width() - 2)
            r << QStringLiteral("texto cortado em %1: \"%2\" (%3 px)")
                     .arg(c->objectName(), c->currentText())
                     .arg(c->width());
    }
    // Labels are measured as one line of plain text, so the ones drawn in another way are passed
    // over.
    for (QLabel* l : janela->findChildren<QLabel*>()) {
        // A wrapping label breaks its text, rich text has its own layout and fonts, and a line
        // break makes several lines; a single text width fits none of them. mightBeRichText is
        // asked as well because a label on automatic format renders markup although its format
        // does not say rich text.
        if (!visivel(l) || l->wordWrap() || l->textFormat() == Qt::RichText || l->text().isEmpty()
            || Qt::mightBeRichText(l->text()) || l->text().contains(QLatin1Char('\n')))
            continue;
        QString texto = l->text();
        // A label treats the ampersand as a shortcut mark just when it has a buddy. Without one
        // the character is drawn and has to count in the width.
        if (l->buddy())
            texto.remove(QLatin1Char('&'));
        // Margin and indent are taken off both sides: 120 px of contents with margin 2 and indent
        // 4 leave 120 - 4 - 8 = 108 px. An indent of -1 means that Qt picks one, and the maximum
        // keeps it from adding room.
        if (l->fontMetrics().horizontalAdvance(texto)
            > l->contentsRect().width() - 2 * l->margin() - 2 * std::max(0, l->indent()))
            r << QStringLiteral("legenda cortada em %1: \"%2\" (%3 px)").arg(l->objectName(), texto).arg(l->width());
    }
    // Covers the project's own grids and plain table views alike. They differ in where the column
    // titles are read and in the margin of a cell.
    for (QTableView* v : janela->findChildren<QTableView*>()) {
        QAbstractItemModel* m = v->model();
        if (!visivel(v) || !m)
            continue;
        // The horizontal header is the source of the column widths and draws the titles in a font
        // of its own, so titles are measured with the header's font metrics and cells with the
        // view's.
        const QHeaderView* h = v->horizontalHeader();
        const int margemTitulo = 2 * v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        auto* grade = qobject_cast<TDBGrid*>(v);
        // Cells of a TDBGrid are given 2 px on either side. Other views use the style's focus
        // frame margin plus one, again on both sides.
        const int margemCelula = grade ? 2 * 2 : 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        // At most 50 rows are sampled, so opening a large list stays quick; a wider figure further
        // down is not looked for.
        const int linhas = std::min(m->rowCount(), 50);
        for (int c = 0; c < m->columnCount(); ++c) {
            // A hidden column shows nothing that could be cut. With the header itself hidden, the
            // condition holds for all the columns, so such a view is passed over, its figures
            // included.
            if (v->isColumnHidden(c) || h->isHidden())
                continue;
            // One width serves both checks of this column, first for the title less the header
            // margin and then for the figures less the cell margin.
            const int largura = h->sectionSize(c);
            // A TDBGrid is asked for the caption of its column object, guarded by the column count
            // because the model may have more columns than the grid has column objects. Anything
            // else falls back to the model's header text.
            const QString titulo = grade && c < grade->ColumnCount() ? grade->Columns()[std::size_t(c)]->TitleCaption()
                                                                     : m->headerData(c, Qt::Horizontal).toString();
            // A title with a line break is drawn on several lines, so its whole length says
            // nothing about the width it needs.
            if (!titulo.contains(QLatin1Char('\n'))
                && h->fontMetrics().horizontalAdvance(titulo) > largura - margemTitulo)
                r << QStringLiteral("título cortado na grade %1: \"%2\" (%3 px)")
                         .arg(v->objectName(), titulo)
                         .arg(largura);
            // Only cells that look like figures, dates or document numbers are held to the width;
            // a long name in a narrow column is accepted.
            for (int l = 0; l < linhas; ++l) {
                const QString texto = m->data(m->index(l, c)).toString();
                if (ehCifra(texto) && v->fontMetrics().horizontalAdvance(texto) > largura - margemCelula) {
                    r << QStringLiteral("cifra cortada na grade %1, coluna \"%2\": \"%3\" (%4 px)")
                             .arg(v->objectName(), titulo, texto)
                             .arg(largura);
                    // One cut figure is enough to name the column. Stopping here keeps a narrow
                    // column from filling the report with a line per row.
                    break;
                }
            }
        }
    }
    // The sums under a grid's columns.
    for (TKyDBGridFooter* f : janela->findChildren<TKyDBGridFooter*>()) {
        // The footer has no columns of its own: names, order and widths come from the grid it
        // belongs to, so a footer without a grid is skipped.
        TKyDBGrid* g = f->Grid();
        if (!visivel(f) || !g)
            continue;
        // The sums are measured with a bold version of the footer's font. Bold digits tend to be
        // wider, so measuring with the plain font could let through a sum that does not fit.
        QFont negrito = f->font();
        negrito.setBold(true);
        const QFontMetrics fm(negrito);
        for (TColumn* c : g->Columns()) {
            // The footer is asked by field name while the width is asked by column index, which is
            // why both are read from the same column object.
            const QString texto = f->Text(c->FieldName());
            // An empty text means there is nothing to cut. The index is tested before it is used,
            // as a column with a negative index has no section in the header, and 8 px of the
            // width are kept free beside the sum.
            if (!texto.isEmpty() && c->Index() >= 0 && !g->isColumnHidden(c->Index())
                && fm.horizontalAdvance(texto) > g->horizontalHeader()->sectionSize(c->Index()) - 8)
                r << QStringLiteral("total cortado sob a grade %1, coluna \"%2\": \"%3\" (%4 px)")
                         .arg(g->objectName(), c->TitleCaption(), texto)
                         .arg(g->horizontalHeader()->sectionSize(c->Index()));
        }
    }
    return r;
}

// Columns whose form titles them with the field's own name, anywhere or in one window.
const QSet<QString> TitulosDeCampo = {
    QStringLiteral("MotivoBaldeacao_Id"),    QStringLiteral("ViagemPrincipal_Id"),
    QStringLiteral("ViagemPrincipal_Linha"), QStringLiteral("ViagemVinculada_Id"),
    QStringLiteral("ViagemVinculada_Linha"), QStringLiteral("Contrato_Id"),
    QStringLiteral("FCadVoipRamal:Usuario"), QStringLiteral("FConsTarifaEncomenda:Codigo"),
};

// A field's own name shown as a title: a name with an underscore, a name run together from words
// ("NomeUsual", "CodigoZVD", "IdUser") or a word without the accents a label gives it.
bool nomeDeCampo(const QString& titulo)
{
    // One capital, at least one small letter, then another capital, and letters alone to the end.
    // "NomeUsual" and "IdUser" match; "Nome", "CEP" and "Nome Usual" do not.
    static const QRegularExpression juntas(QStringLiteral("^[A-Z][a-z]+[A-Z][A-Za-z]*$"));
    // The whole title has to equal one of these words: "Descricao" is caught, while "Descrição"
    // and a longer title containing the word are not.
    static const QSet<QString> semAcento = {
        QStringLiteral("Descricao"),   QStringLiteral("Codigo"),    QStringLiteral("Usuario"),
        QStringLiteral("Numero"),      QStringLiteral("Situacao"),  QStringLiteral("Observacao"),
        QStringLiteral("Funcionario"), QStringLiteral("Emissao"),   QStringLiteral("Versao"),
        QStringLiteral("Historico"),   QStringLiteral("Modulo"),    QStringLiteral("Servico"),
        QStringLiteral("Agencia"),     QStringLiteral("Operacao"),  QStringLiteral("Horario"),
        QStringLiteral("Sequencia"),   QStringLiteral("Baldeacao"), QStringLiteral("Inicio"),
    };
    // Any one of the three signs is enough. The accepted exceptions in TitulosDeCampo are not
    // looked at here; problemas weighs them, since some hold for one window alone.
    return titulo.contains(QLatin1Char('_')) || juntas.match(titulo).hasMatch() || semAcento.contains(titulo);
}

// Menu items whose window carries a title of its own form's rather than the item's caption (by the
// item's whole path where one caption stands in two menus).
const QHash<QString, QString> TitulosProprios = {
    {QStringLiteral("Relatório de baldeações"), QStringLiteral("Relatório de baldeação")},
    {QStringLiteral("Relatório de baldeações diárias"), QStringLiteral("Relatório de baldeação diaria.")},
    {QStringLiteral("Relatório de Gerot - Serviços diferenciados"),
     QStringLiteral("Relatório de GEROT - Serviços diferenciados")},
    {QStringLiteral("Consultar baldeações por sentido"), QStringLiteral("Consulta baldeação por sentido")},
    {QStringLiteral("Consultar pendências de classificação técnica para as baldeações"),
     QStringLiteral("Consulta pendências de classificação técnica para as baldeações")},
    {QStringLiteral("Integrar informações da bilheteria com o Globus"),
     QStringLiteral("Geração de arquivos da bilheteria")},
    {QStringLiteral("Importar passagens do TotalBus para o Tramela"),
     QStringLiteral("Importação de passagem do TotalBus")},
    {QStringLiteral("Tabela De-Para TotalBus x Tramela ( Seccionamentos )"),
     QStringLiteral("Tabela De-Para QBX x TotalBus ( Seccionamentos )")},
    {QStringLiteral("Tipo de ocorrência"), QStringLiteral("Cadastro do tipo de ocorrência")},
    {QStringLiteral("Relatório de estatística de viagens"), QStringLiteral("Relatório Estatística de viagens")},
    {QStringLiteral("Consultar digitação de carro em trânsito pendente"), QStringLiteral("Informação")},
    {QStringLiteral("Demonstrativo de atendimentos da agência digital"),
     QStringLiteral("Demonstrativo de atendimentos")},
    {QStringLiteral("Demonstrativo de voucher e bpe"), QStringLiteral("Demonstrativo de Voucher e BPe")},
    {QStringLiteral("Demonstrativo de vendas de passagens em aberto"),
     QStringLiteral("Demonstrativo da venda de passagens em aberto")},
    {QStringLiteral("Demonstrativo de comissão de motoristas "),
     QStringLiteral("Demonstrativo de comissão por motorista.")},
    {QStringLiteral("Demonstrativo de voucher e bpe - Versão 1"), QStringLiteral("Demonstrativo de Voucher e BPe")},
    {QStringLiteral("Movimentação individual"), QStringLiteral("Movimentação de produto individual")},
    {QStringLiteral("Estoque por intervalo"), QStringLiteral("Consulta de estoque por intervalo")},
    {QStringLiteral("Estoque por agência"), QStringLiteral("Consulta de estoque por agência")},
    {QStringLiteral("Sequência de produtos em estoque"), QStringLiteral("Consulta de produtos em estoque")},
    {QStringLiteral("Estoque com AIDF"), QStringLiteral("Consulta de estoque de produtos com AIDF")},
    {QStringLiteral("Movimento de ocorrência"), QStringLiteral("Lançamento do movimento de ocorrência")},
    {QStringLiteral("Configurações de vencimentos"), QStringLiteral("Configurações de vencimentos junto a Kycard")},
    {QStringLiteral("Lançamento manual de valores"), QStringLiteral("Lançamento manual de valores junto a Kycard")},
    {QStringLiteral("Demonstrativo de integração Kycard"),
     QStringLiteral("Relatório demonstrativo de integração Kycard")},
    {QStringLiteral("Demonstrativo de vendas de passagens com exceções de parcelamento"),
     QStringLiteral("Demonstrativo da venda de passagens com exceções de parcelamento")},
    {QStringLiteral("Consultar seccionamentos"), QStringLiteral("Listagem de seccionamentos")},
    {QStringLiteral("Relatório de cadastros excluídos por solicitação do cliente "),
     QStringLiteral("Relatório de cadastros excluídos por solicitação do cliente - LGPD")},
    {QStringLiteral("Demonstrativo de Pontualidade"), QStringLiteral("Demonstrativo de pontualidade")},
    {QStringLiteral("Áreas"), QStringLiteral("Área")},
    {QStringLiteral("Ramais para voip"), QStringLiteral("Ramais para VOIP")},
    {QStringLiteral("Cargos e funções"), QStringLiteral("Cargos/funções")},
    {QStringLiteral("Redes"), QStringLiteral("Rede TEF")},
    {QStringLiteral("Bandeiras"), QStringLiteral("Bandeira TEF")},
    {QStringLiteral("Grupos"), QStringLiteral("Grupo TEF")},
    {QStringLiteral("Subgrupos"), QStringLiteral("SubGrupo TEF")},
    {QStringLiteral("Classificações de clientes"), QStringLiteral("Classificação de clientes")},
    {QStringLiteral("Manutenção de clientes no Antifraude"), QStringLiteral("Antifraude")},
    {QStringLiteral("Poder concedente ( órgão concedente )"), QStringLiteral("Poder concedente")},
    {QStringLiteral("Séries"), QStringLiteral("Séries de impresso")},
    {QStringLiteral("Modelos"), QStringLiteral("Modelos de impresso")},
    {QStringLiteral("CEEM"), QStringLiteral("CEEM - Célula estratégica de expansão de mercado")},
    {QStringLiteral("Polo e seccionamentos"), QStringLiteral("Polo")},
    {QStringLiteral("Digitação de carro em trânsito"), QStringLiteral("Digitar carro em trânsito")},
    {QStringLiteral("Demonstrativo de passagens anual por grupo de linha"),
     QStringLiteral("Demonstrativo de passagem anual por linha")},
    {QStringLiteral("Relatório comparativo de vendas de passagens"),
     QStringLiteral("Comparativo das vendas de passagens")},
    {QStringLiteral("Consulta de carro em trânsito"), QStringLiteral("Consultar carro em trânsito")},
    {QStringLiteral("Motivos da baldeação"), QStringLiteral("Motivos de baldeação")},
    {QStringLiteral("Tarifa"), QStringLiteral("Encomendas express: Tarifa")},
    {QStringLiteral("Cliente com desconto"), QStringLiteral("Encomendas express: Cliente desconto")},
    {QStringLiteral("Desconto autorizado"), QStringLiteral("Encomendas express: Desconto autorizado")},
    {QStringLiteral("Entrada"), QStringLiteral("Encomendas express: Receber")},
    {QStringLiteral("Entrega"), QStringLiteral("Encomendas express: Entregar")},
    {QStringLiteral("Saída"), QStringLiteral("Encomenda express: Despachar")},
    {QStringLiteral("Rastrear"), QStringLiteral("Encomendas express: Rastrear encomenda")},
    {QStringLiteral("Relatório de encomendas"), QStringLiteral("Encomendas express")},
    {QStringLiteral("Embalagens"), QStringLiteral("Cadastro de embalagens para encomenda express")},
    {QStringLiteral("Consultar pedágio por praça"), QStringLiteral("Consulta de pedágio por praça alocada")},
    {QStringLiteral("Conexões"), QStringLiteral("Conexões de horários")},
    {QStringLiteral("Consultar Recursos das linhas"), QStringLiteral("Recursos")},
    {QStringLiteral("Transferência de viagem"), QStringLiteral("Transferência de viagens")},
    {QStringLiteral("Títulos"), QStringLiteral("Contas à receber")},
    {QStringLiteral("Consulta e recebimento de títulos"),
     QStringLiteral("Consulta e recebimento de títulos - Contas à receber")},
    {QStringLiteral("Vigência de regras por data"), QStringLiteral("Regras por data")},
    {QStringLiteral("Horário com datas alternadas"), QStringLiteral("Horários com datas alternadas")},
    {QStringLiteral("Consultar horários encomendas"), QStringLiteral("Consultar horários de encomendas")},
    {QStringLiteral("Passagens do horário"), QStringLiteral("Consulta de passagens por horário")},
    {QStringLiteral("Passagem requisitada"), QStringLiteral("Contrato de passagens requisitadas")},
    {QStringLiteral("Faturamento › Contratos › Cliente com desconto"),
     QStringLiteral("Contrato de clientes com descontos")},
    {QStringLiteral("Cadastrar requisições"), QStringLiteral("Requisições")},
    {QStringLiteral("Consultar requisições"), QStringLiteral("Consulta requisições")},
    {QStringLiteral("Consultar ALP requisitada para faturamento"),
     QStringLiteral("Consulta de ALP requisitada para faturamento")},
    {QStringLiteral("Demonstrativo de vendas de passagens requisitadas"),
     QStringLiteral("Demonstrativo das vendas de passagens requisitadas")},
    {QStringLiteral("Verificar horários das passagens"), QStringLiteral("Verificar os horários das passagens")},
    {QStringLiteral("Consultar baldeações"), QStringLiteral("Consulta de baldeação")},
    {QStringLiteral("Atendimento à terceiros e parceiros"),
     QStringLiteral("Contrato de atendimento à terceiros e parceiros")},
    {QStringLiteral("Relatório de fechamento da agência"), QStringLiteral("Relatório fechamento agência")},
    {QStringLiteral("Consultar ALP"), QStringLiteral("Consulta de ALP")},
    {QStringLiteral("Faturamento › Faturas › Passagem requisitada"),
     QStringLiteral("Faturamento de passagens requisitadas")},
    {QStringLiteral("Faturamento › Faturas › Atendimento à terceiros e parceiros"),
     QStringLiteral("Faturamento para terceiros")},
    {QStringLiteral("Consultar faturas"), QStringLiteral("Faturas")},
    {QStringLiteral("Carro em trânsito por período"), QStringLiteral("Relatório")},
    {QStringLiteral("Estatística de carro em trânsito"), QStringLiteral("Relatório")},
    {QStringLiteral("Relatório de tabela de tarifa calculada"),
     QStringLiteral("Relatório de tarifas sintético e analítico")},
    {QStringLiteral("Cadastro de usuário"), QStringLiteral("Cadastro de usuários")},
    {QStringLiteral("Permissões de usuário"), QStringLiteral("Segurança")},
    {QStringLiteral("Cadastro de perfil delegável"), QStringLiteral("Cadastro de Perfis Delegáveis")},
    {QStringLiteral("Vínculo com funcionários"), QStringLiteral("Vínculos entre usuários e funcionários")},
    {QStringLiteral("Terminal PDV"), QStringLiteral("Cadastro e manutenção de terminais ( PDV )")},
    {QStringLiteral("Classificações de parâmetros"), QStringLiteral("Classificação de parâmetros")},
    {QStringLiteral("Configurações de parâmetros"), QStringLiteral("Configurações de parâmetros ( Sistema )")},
    {QStringLiteral("Logs do sistema"), QStringLiteral("Consultar log do sistema")},
    {QStringLiteral("Históricos do sistema"), QStringLiteral("Histórico")},
    {QStringLiteral("Históricos do sistema com descrição"), QStringLiteral("Histórico")},
    {QStringLiteral("Cadastro de descrição da entidade e atributo"), QStringLiteral("Entidade e Atributo")},
    {QStringLiteral("Gerador de relatórios"), QStringLiteral("Relatórios")},
    {QStringLiteral("Módulos"), QStringLiteral("Modulos")},
    {QStringLiteral("Versões"), QStringLiteral("Cadastro de versões do sistema")},
    {QStringLiteral("Histórico de versões"), QStringLiteral("Versões")},
    {QStringLiteral("Tipos de serviço ANTT"), QStringLiteral("Cadastro de tipos de serviço ANTT")},
    {QStringLiteral("Tipos de serviço BP-e"), QStringLiteral("Cadastro de tipos de serviço BP-e")},
    {QStringLiteral("Configurações de emissão BP-e por empresa"), QStringLiteral("Configurações de emissão do BP-e")},
    {QStringLiteral("Cadastro de empresas do BP-e"), QStringLiteral("Empresa BP-e")},
    {QStringLiteral("UF Base ICMS"), QStringLiteral("UF Base cálculo ICMS")},
    {QStringLiteral("Consultar tarifa calculada"), QStringLiteral("Consulta de tarifas")},
    {QStringLiteral("Regras de desconto efetivo"), QStringLiteral("Regras de descontos")},
    {QStringLiteral("Consultar regras de desconto efetivo"), QStringLiteral("Consultar descontos")},
    {QStringLiteral("Regras de cupom de desconto"), QStringLiteral("Cupom de desconto")},
    {QStringLiteral("Consultar regras de cupom de desconto"), QStringLiteral("Consulta de cupom de desconto")},
    {QStringLiteral("Entradas de estoque"), QStringLiteral("Entrada de estoque")},
    {QStringLiteral("Configurações para formulário contínuo"), QStringLiteral("Formulários")},
    {QStringLiteral("Produto individual"), QStringLiteral("Consulta de produtos individuais")},
    {QStringLiteral("Agência › Movimentação de impressos › Remessas de estoque › Emissão"),
     QStringLiteral("Remessas de estoque")},
    {QStringLiteral("Agência › Movimentação de impressos › Remessas de estoque › Recebimento"),
     QStringLiteral("Recebimento de remessa de estoque")},
    {QStringLiteral("Agência › Movimentação de impressos › Consultas › Remessas › Remessas de estoque"),
     QStringLiteral("Consultar remessas de estoque")},
    {QStringLiteral("Agência › Movimentação de impressos › Remessas para agente › Remessa de agência para agente"),
     QStringLiteral("Remessa de estoque da agência para o agente")},
    {QStringLiteral("Agência › Movimentação de impressos › Remessas para agente › Remessa de agente para agente"),
     QStringLiteral("Remessa de estoque de agente para agente")},
    {QStringLiteral("Agência › Movimentação de impressos › Remessas para agente › Remessa de agente para agência"),
     QStringLiteral("Remessa de estoque de agente para agência")},
    {QStringLiteral("Agência › Movimentação de impressos › Remessas para agente › Receber remessa para agente"),
     QStringLiteral("Recebimento de remessa para agente")},
    {QStringLiteral("Agência › Movimentação de impressos › Remessas para agente › Receber remessa para agência"),
     QStringLiteral("Recebimento de remessa de estoque de agente para agência")},
    {QStringLiteral("Agência › Movimentação de impressos › Remessas para cobrador › Emissão"),
     QStringLiteral("Remessa de estoque para cobrador")},
    {QStringLiteral("Agência › Movimentação de impressos › Remessas para cobrador › Recebimento"),
     QStringLiteral("Recebimento de remessa de estoque para cobrador")},
    {QStringLiteral("Agência › Movimentação de impressos › Consultas › Remessas › Remessas para agente"),
     QStringLiteral("Consulta de remessas para agente")},
    {QStringLiteral("Agência › Movimentação de impressos › Consultas › Remessas › Remessas para cobrador"),
     QStringLiteral("Consultar remessas para cobrador")},
    {QStringLiteral("Agência › Movimentação de impressos › Remessas de malote › Emissão"),
     QStringLiteral("Remessas de malote")},
    {QStringLiteral("Agência › Movimentação de impressos › Remessas de malote › Recebimento"),
     QStringLiteral("Recebimento de remessa de malote")},
    {QStringLiteral("Autorização para Substituição/Remarcação de passagem"),
     QStringLiteral("Autorização para substituir/remarcar passagem")},
    {QStringLiteral("Confirmação de cadastro de benefícios"),
     QStringLiteral("Manutenção de situação do cadastro de pessoas com benefícios")},
    {QStringLiteral("Autorização para cortesia"), QStringLiteral("Autorização de cortesia")},
    {QStringLiteral("Relatório de cortesia autorizada"), QStringLiteral("Relatório de cortesias autorizadas")},
    {QStringLiteral("Isenção de substituição de passagem"),
     QStringLiteral("Autorização de substituição/remarcação de passagem")},
    {QStringLiteral("Manutenção de chaves-estrangeiras ( tradução )"),
     QStringLiteral("Tradução de chaves-estrangeiras")},
    {QStringLiteral("Demonstrativo de BP-e"), QStringLiteral("Relatório demonstrativo de BP-e")},
    {QStringLiteral("Catálogo › Comercial › Impressos › Ticket de embarque › Entradas de estoque"),
     QStringLiteral("Entrada de estoque de ticket de embarque")},
    {QStringLiteral("Catálogo › Comercial › Impressos › Ticket de embarque › Consultas de estoque"),
     QStringLiteral("Consulta de estoque de ticket de embarque")},
    {QStringLiteral("Demonstrativo de embarques"), QStringLiteral("Relatório de embarques")},
    {QStringLiteral("Relatório de passagens marcadas pela central de reservas"),
     QStringLiteral("Relatório de passagens marcadas e confirmadas pela central de reservas")},
    {QStringLiteral("Programa de fidelidade"), QStringLiteral("Fidelidade")},
    {QStringLiteral("Carteira digital"), QStringLiteral("Cadastro e manutenção da carteira digital")},
    {QStringLiteral("Alterar minha senha"), QStringLiteral("Alterar senha")},
    {QStringLiteral("Alterar o setor de trabalho"), QStringLiteral("Setor do usuário")},
    {QStringLiteral("Cadastro de empresas de NFS-e"),
     QStringLiteral("Cadastro e manutenção de Empresas de emissão NFS-e")},
    {QStringLiteral("Cadastro e liberação de séries"), QStringLiteral("Cadastro Liberação de Série - App Embarcado")},
    {QStringLiteral("Cadastro e permissões de perfil"), QStringLiteral("Segurança")},
    {QStringLiteral("Enviar e-mail"), QStringLiteral("Enviar mensagem")},
    {QStringLiteral("Histórico de versões do Tramela"), QStringLiteral("Histórico de versões")},
    {QStringLiteral("Impressoras disponíveis do sistema"), QStringLiteral("Impressoras")},
    // The ticket sales statements keep their base form's caption.
    {QStringLiteral("Demonstrativo de vendas de passagens"), QStringLiteral("Demonstrativo das vendas de passagens")},
    {QStringLiteral("Demonstrativo de vendas de passagens - Versão 1"),
     QStringLiteral("Demonstrativo das vendas de passagens")},
    {QStringLiteral("Relatório de devolução de passagem"), QStringLiteral("Relatório de devolução de passagens")},
    {QStringLiteral("Demonstrativo de produtividade"), QStringLiteral("Demonstrativo de produtividade por agência")},
};

// The window each opener no menu item reaches opens, by its title.
const QHash<QString, QString> TitulosAbridores = {
    {QStringLiteral("AbrirPassRequisitadaProcessar"), QStringLiteral("Processamento de passagens requisitada")},
    {QStringLiteral("AbrirPassagemRequisitadaPassageiro"), QStringLiteral("Passageiros de passagens requisitadas")},
    {QStringLiteral("AbrirRelTarifaDlg(rtTarifa)"), QStringLiteral("Relatório de tarifas")},
    {QStringLiteral("AbrirRelTarifaDlg(rtTarifaAgencia)"), QStringLiteral("Relatório de tarifas para agência")},
    {QStringLiteral("AbrirRelTarifaDlg(rtTarifaManualCompleto)"),
     QStringLiteral("Relatório de tarifas manuais - completo")},
    {QStringLiteral("AbrirRelTarifaDlg(rtTarifaManualResumo)"),
     QStringLiteral("Relatório de tarifas manuais - resumo")},
    {QStringLiteral("AbrirRelTarifaDlg(rtTarifaTurismo)"),
     QStringLiteral("Relatório de tarifas para agência de turismo")},
    {QStringLiteral("ExibirAberturaHorarioEmX"), QStringLiteral("Abertura de horário em X")},
    {QStringLiteral("ExibirAcessoAuditoriaLogLGPD"), QStringLiteral("Acesso para auditoria de logs LGPD")},
    {QStringLiteral("ExibirAgenciaAlteraPassagem"), QStringLiteral("Alteração de passagens")},
    {QStringLiteral("ExibirAgenciaAlteracaoPassagem"), QStringLiteral("Alteração de passagens")},
    {QStringLiteral("ExibirAtivacaoClienteWeb"), QStringLiteral("Ativação de cliente do e-commerce")},
    {QStringLiteral("ExibirBPeGerarXML"), QStringLiteral("Gerar XML")},
    {QStringLiteral("ExibirBairro"), QStringLiteral("Nomes de bairro")},
    {QStringLiteral("ExibirBaixaCancelamento"), QStringLiteral("Cancelamento")},
    {QStringLiteral("ExibirCadCNPJCentralizador"), QStringLiteral("CNPJ Centralizador")},
    {QStringLiteral("ExibirCadDocumentoFinanceiroOcorrencia"), QStringLiteral("Documento financeiro ( Ocorrência )")},
    {QStringLiteral("ExibirCadMeta"), QStringLiteral("Cadastro de metas")},
    {QStringLiteral("ExibirCadPais"), QStringLiteral("Países")},
    {QStringLiteral("ExibirCadPessoa"), QStringLiteral("Pessoas")},
    {QStringLiteral("ExibirCadPessoaPasse"), QStringLiteral("Passes")},
    {QStringLiteral("ExibirCadProdutoImpressora"), QStringLiteral("Terminal de venda")},
    {QStringLiteral("ExibirCadSistemaIntegrado"), QStringLiteral("Sistemas integrados")},
    {QStringLiteral("ExibirCadTipoRMD"), QStringLiteral("Tipo de RMD")},
    {QStringLiteral("ExibirCaixaPostalComunitaria"), QStringLiteral("Caixas postais comunitárias")},
    {QStringLiteral("ExibirCancelarReservaDlg"), QStringLiteral("Cancelar reserva")},
    {QStringLiteral("ExibirConfigEmitirVoucher"), QStringLiteral("Configurações para a venda com emissão de voucher.")},
    {QStringLiteral("ExibirConsConexao"), QStringLiteral("Consulta de conexão")},
    {QStringLiteral("ExibirConsInventarioEstoque"), QStringLiteral("Inventário de impressos numerados")},
    {QStringLiteral("ExibirConsSQL"), QStringLiteral("Consulta SQL")},
    {QStringLiteral("ExibirConsTarifaEncomenda"), QStringLiteral("Consultar tarifa encomendas express")},
    {QStringLiteral("ExibirContViagemEspecial"), QStringLiteral("Viagem especial")},
    {QStringLiteral("ExibirDemoPasDiferencaTarifaPorLinha"),
     QStringLiteral("Demonstrativo de passagens com diferença entre tarifa prevista e realizada")},
    {QStringLiteral("ExibirDemoVendaPasPorTipo"),
     QStringLiteral("Demonstrativo da venda de passagem por tipo de bilhete")},
    {QStringLiteral("ExibirDesmarcarPassagem"), QStringLiteral("Desmarcar passagem")},
    {QStringLiteral("ExibirEstatisticaCarroTransito"), QStringLiteral("Estatística de carro em trânsito.")},
    {QStringLiteral("ExibirFatConEditorModeloContrato"), QStringLiteral("Editor de Modelos de Contrato")},
    {QStringLiteral("ExibirGerarReqPas"), QStringLiteral("Gerar requisições para passagens requisitadas")},
    {QStringLiteral("ExibirGrandeUsuario"), QStringLiteral("Grandes usuários de CEP")},
    {QStringLiteral("ExibirImportarDNE"), QStringLiteral("Importar Diretório Nacional de Endereços")},
    {QStringLiteral("ExibirImportarRetornoCNAB400"),
     QStringLiteral("Processamento e importação de arquivo de retorno eletrônico - EXCLUSIVO BRADESCO CNAB400")},
    {QStringLiteral("ExibirImportarRetornoCNAB400Credisis"),
     QStringLiteral("Processamento e importação de arquivo de retorno eletrônico - EXCLUSIVO CREDISIS CNAB400")},
    {QStringLiteral("ExibirLocalidadeBairro"), QStringLiteral("Bairros")},
    {QStringLiteral("ExibirLocalidadeLogradouro"), QStringLiteral("Logradouros")},
    {QStringLiteral("ExibirLogradouro"), QStringLiteral("Nomes de logradouro")},
    {QStringLiteral("ExibirNegativacao"), QStringLiteral("Negativação")},
    {QStringLiteral("ExibirPessoaEstudanteDlg"), QStringLiteral("Cadastro de identidade estudantil")},
    {QStringLiteral("ExibirPessoaNovoDlg"), QStringLiteral("Novo cadastro de cliente")},
    {QStringLiteral("ExibirProgVendaPorDataViagem"), QStringLiteral("Programação de venda por data da viagem")},
    {QStringLiteral("ExibirRelAgencia"), QStringLiteral("Relatórios de agência")},
    {QStringLiteral("ExibirRelAlpTelevendaTotal"), QStringLiteral("Relatório de totalização de Televendas")},
    {QStringLiteral("ExibirRelContViagemEspecial"), QStringLiteral("Relatório de contratos de viagens especiais")},
    {QStringLiteral("ExibirRelContaReceberFaturamento"), QStringLiteral("Relatório")},
    {QStringLiteral("ExibirRelDemonstrativoFinanceiro"), QStringLiteral("Relatório")},
    {QStringLiteral("ExibirRelEntradasEstoque"), QStringLiteral("Relatório de entradas de estoque")},
    {QStringLiteral("ExibirRelFatEstadualFederal"), QStringLiteral("Relatório")},
    {QStringLiteral("ExibirRelFaturasCanceladas"), QStringLiteral("Relatório")},
    {QStringLiteral("ExibirRelFaturasEmitidas"), QStringLiteral("Relatório de faturas emitidas")},
    {QStringLiteral("ExibirRelLogSistemaLGPD"), QStringLiteral("Relatório para auditoria de logs LGPD")},
    {QStringLiteral("ExibirRelPasRequisitadasEmitidas"), QStringLiteral("Relatório de passagens emitidas requisitada")},
    {QStringLiteral("ExibirRelPassagemDesconto"), QStringLiteral("Relatório de passagem com desconto")},
    {QStringLiteral("ExibirRelPessoaPasse"), QStringLiteral("Relatório de passes")},
    {QStringLiteral("ExibirRelPoderConcedente"), QStringLiteral("Relatório poder concedente")},
    {QStringLiteral("ExibirRelProdutos"), QStringLiteral("Relatório de produtos")},
    {QStringLiteral("ExibirRelResFaturaItensTerceiros"), QStringLiteral("Resumo da fatura por itens")},
    {QStringLiteral("ExibirRelReservaMarcada"), QStringLiteral("Relatório de reservas marcadas")},
    {QStringLiteral("ExibirRelTaloesVendidos"), QStringLiteral("Relatório de talões vendidos por período")},
    {QStringLiteral("ExibirRelViagemEspecialCortesia"), QStringLiteral("Relatório de viagens especiais cortesia")},
    {QStringLiteral("ExibirRemessaFatura"), QStringLiteral("Remessa de fatura")},
    {QStringLiteral("ExibirRmd"), QStringLiteral("RMD - Resumo do movimento diário")},
    {QStringLiteral("ExibirRmdTmp"), QStringLiteral("Digitação de RMD")},
    {QStringLiteral("ExibirSistemaIntegrado"), QStringLiteral("Geração de arquivo sistema integrado")},
    {QStringLiteral("ExibirSubstPassagem"), QStringLiteral("Substituição de passagens")},
    {QStringLiteral("ExibirTabelaExpress"), QStringLiteral("Encomendas express")},
    {QStringLiteral("ExibirTipoLogradouro"), QStringLiteral("Tipos de logradouro")},
    {QStringLiteral("ExibirTransfPasReq"), QStringLiteral("Transferência de passagens entre requisições")},
    {QStringLiteral("ExibirTransferirPassagem"), QStringLiteral("Transferir passagens")},
    {QStringLiteral("ExibirUnidadeOperacionalCEP"), QStringLiteral("Unidades operacionais dos correios")},
    {QStringLiteral("TRSZeos.Execute"), QStringLiteral("Relatórios")},
    {QStringLiteral("mniCadCriancaClick"), QStringLiteral("Novo cadastro de criança até 10 anos")},
    {QStringLiteral("mniCadastrarClienteClick"), QStringLiteral("Novo cadastro de cliente")},
    {QStringLiteral("mniCadastrarDeficienteClick"), QStringLiteral("Novo cadastro de Deficiente")},
    {QStringLiteral("mniCadastrarIdosoClick"), QStringLiteral("Novo cadastro de Idoso")},
    {QStringLiteral("mniCadastrarJovemClick"), QStringLiteral("Cadastro de identidade jovem")},
};

// Find dialogs whose form refuses a search with nothing filled in, with the refusal they give.
const QHash<QString, QString> BuscasVaziasRecusadas = {
    {QStringLiteral("Localizar horário"), QStringLiteral("Parâmetros insuficientes para esta operação.")},
};

// The navigator's buttons from left to right, as every registry shows them.
const QStringList OrdemNavegador = {
    QStringLiteral("Primeiro"), QStringLiteral("Anterior"),  QStringLiteral("Próximo"),   QStringLiteral("Último"),
    QStringLiteral("Novo"),     QStringLiteral("Alterar"),   QStringLiteral("Cancelar"),  QStringLiteral("Excluir"),
    QStringLiteral("Salvar"),   QStringLiteral("Atualizar"), QStringLiteral("Localizar"), QStringLiteral("Menu"),
};
// Forms whose navigator keeps an order of its own: the report catalogue's.
const QSet<QString> NavegadoresProprios = {QStringLiteral("FRsPrincipal")};

// What is wrong with one window as it opened. After a search a grid stands on the column searched,
// wherever that scrolls it.
// What a window shows past its screen or cut: the window's place and its controls' texts.
QStringList medidas(QWidget* janela)
{
    // Kept apart from problemas because the test takes these measures several times on one window
    // and compares the lists: before and after a record is loaded, and on each page of a wizard. A
    // finding whose pixel count changes is a different string and so counts as new.
    QStringList r;
    // The screen the window stands on, less what the system reserves there, such as a task bar.
    const QRect tela = janela->screen()->availableGeometry();
    // Offscreen windows have a thin frame or none: a window system's title bar must fit too.
    const QRect ocupa = janela->frameGeometry();
    // How much of the estimated title bar the present frame does not already cover. Were the
    // estimate 30 px, a window without a frame would get 30 added and one with a 32 px top frame
    // 0, the maximum keeping the result from going negative.
    const int titulo = qMax(0, TFBase::AlturaTituloEstimada - (janela->geometry().top() - ocupa.top()));
    // A maximised window is the window system's to fit.
    const bool maximizada = janela->windowState() & Qt::WindowMaximized;
    // The rectangle test catches a window that is misplaced or too large as it stands, and the
    // height test adds the missing title bar. With that 30 px estimate, a frameless window 750 px
    // high fits a 768 px screen by its rectangle but needs 780 px, so it is reported.
    if (!maximizada && (!tela.contains(ocupa) || ocupa.height() + titulo > tela.height()))
        r << QStringLiteral("fora da tela: %1,%2 %3x%4")
                 .arg(ocupa.x())
                 .arg(ocupa.y())
                 .arg(ocupa.width())
                 .arg(ocupa.height());
    // Two different causes share one finding: the caption may be wider than its button, or a
    // container may show just part of a button whose caption would fit.
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(janela) && (legendaCortada(b) || recortado(b, janela)))
            r << QStringLiteral("legenda cortada: %1 \"%2\" (%3 px)").arg(b->objectName(), b->text()).arg(b->width());
    // The other controls' texts follow the place and the buttons, so one list holds everything
    // that can change when a record or a page is shown.
    r << textosCortados(janela);
    return r;
}

// Adds to the measures the checks that need making once per window: placeholder texts, wizard
// buttons without effect, column titles, the navigator's order and icons. Passing buscou as true
// lifts one check, the grid's scroll position, because a search may move it.
QStringList problemas(QWidget* janela, bool buscou = false)
{
    // The measures come first, so a window's size and cut texts head its findings.
    QStringList r = medidas(janela);
    // On every page the user may reach, not only the one it opens on.
    for (WizardPage* p : janela->findChildren<WizardPage*>())
        if (p->isPageVisible() && !p->header()->isHidden())
            for (const QString& t : {p->title(), p->subtitle()})
                if (t == QLatin1String("Title") || t == QLatin1String("Subtitle"))
                    r << QStringLiteral("texto provisório \"%1\" na página %2").arg(t, p->objectName());
    // A Finish that nothing answers does nothing on a window that is not modal: not offered.
    if (!janela->isModal())
        for (auto* w : janela->findChildren<Wizard*>())
            if (WizardPage* ativa = w->activePage(); ativa && !ativa->onFinishButtonClick && !w->onFinishButtonClick)
                if (WizardButton* b = w->button(WizardButtonKind::Finish); b->isVisibleTo(janela) && b->isEnabled())
                    r << QStringLiteral("\"%1\" sem efeito na página %2").arg(b->text(), ativa->objectName());
    // With no page to be found in direction -1, the active page is the first, and an enabled back
    // button there would lead nowhere. Wizards without an active page are passed over.
    for (auto* w : janela->findChildren<Wizard*>())
        if (WizardPage* ativa = w->activePage(); ativa && !w->findNextPage(ativa, -1))
            if (WizardButton* b = w->button(WizardButtonKind::Back); b->isVisibleTo(janela) && b->isEnabled())
                r << QStringLiteral("\"< Voltar\" habilitado na primeira página %1").arg(ativa->objectName());
    // All item views are gone through, lists and trees included; the tests for hidden columns
    // apply to table views alone.
    for (QAbstractItemView* v : janela->findChildren<QAbstractItemView*>()) {
        if (!v->isVisibleTo(janela))
            continue;
        // A horizontal scroll position other than 0 means that the grid opened with its first
        // columns out of sight.
        if (!buscou && v->horizontalScrollBar()->value() != 0)
            r << QStringLiteral("grade %1 aberta fora da primeira coluna").arg(v->objectName());
        // A shown column's title is its label, never the name of the field behind it.
        const auto* tabela = qobject_cast<QTableView*>(v);
        // A view may stand without a model, for instance before its data is set, and then it has
        // no titles to check.
        if (QAbstractItemModel* m = v->model())
            for (int c = 0; c < m->columnCount(); ++c) {
                // A hidden column may keep its field's name as its title, since the user does not
                // see it.
                if (tabela && tabela->isColumnHidden(c))
                    continue;
                const QString titulo = m->headerData(c, Qt::Horizontal).toString();
                // An exception is looked up twice: by title alone, which holds in all windows, and
                // by window name and title. "FCadVoipRamal:Usuario" thus accepts "Usuario" in that
                // window, while the same title elsewhere is still reported.
                if (nomeDeCampo(titulo) && !TitulosDeCampo.contains(titulo)
                    && !TitulosDeCampo.contains(janela->objectName() + QLatin1Char(':') + titulo))
                    r << QStringLiteral("grade %1 com o título de coluna %2").arg(v->objectName(), titulo);
            }
    }
    if (!NavegadoresProprios.contains(janela->objectName()))
        for (TKywwDBNavigator* n : janela->findChildren<TKywwDBNavigator*>()) {
            // Buttons that the form hides are left out. A navigator may therefore show fewer
            // buttons than OrdemNavegador lists, as long as those shown keep its order.
            QList<QAbstractButton*> botoes;
            for (QAbstractButton* b : n->findChildren<QAbstractButton*>())
                if (b->isVisibleTo(janela))
                    botoes << b;
            // findChildren gives the buttons in the order of the object tree, which need not be
            // the order on the screen, so they are sorted by their horizontal position first.
            std::sort(botoes.begin(), botoes.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
            // The highest place in OrdemNavegador met so far. It starts at -1, below the first
            // valid place 0, so the first button cannot be out of order.
            qsizetype anterior = -1;
            for (QAbstractButton* b : botoes) {
                QString legenda = b->text().remove(QLatin1Char('&'));
                // The feminine form of the same button; without this it would be missing from the
                // list and escape the order check.
                if (legenda == QLatin1String("Nova"))
                    legenda = QStringLiteral("Novo");
                const qsizetype posicao = OrdemNavegador.indexOf(legenda);
                // A caption the list does not know, such as a form's additional button, has no
                // place to compare and is passed over without disturbing the order of the others.
                if (posicao < 0)
                    continue;
                // Traced with Primeiro, Salvar, Novo, Cancelar, whose places are 0, 8, 4 and 6:
                // Novo is reported because 4 is below 8.
                if (posicao < anterior)
                    r << QStringLiteral("o navegador %1 tem \"%2\" fora de ordem").arg(n->objectName(), legenda);
                // Keeping the maximum, not the last place, holds later buttons to the furthest one
                // seen. In the row above it stays 8 after Novo, so Cancelar at 6 is reported too;
                // with the last place, 4, it would pass.
                anterior = std::max(anterior, posicao);
            }
        }
    // The style's standard icon for the title bar menu is the toolkit's logo. Both icons are
    // rendered at 16x16 and compared as images, because two icon objects can show the same picture
    // without being the same icon.
    const QImage logo = janela->style()->standardIcon(QStyle::SP_TitleBarMenuButton).pixmap(16, 16).toImage();
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (!b->icon().isNull() && b->icon().pixmap(16, 16).toImage() == logo)
            r << QStringLiteral("o botão %1 mostra o logotipo do toolkit").arg(b->objectName());
    return r;
}

QString nomeJanela(const QWidget* w)
{
    // This form also appears inside the texts of the list of open findings at the end of the test,
    // which are matched as whole strings. A change here has to be made there as well.
    return QStringLiteral("%1 \"%2\"").arg(w->objectName(), w->windowTitle());
}

// A find dialog's own search button, which fills its result grid.
QAbstractButton* botaoBusca(QWidget* janela)
{
    // Finding such a button is also how the test recognises a find dialog: the watcher uses the
    // result both to press the search and to tell a dialog on the way from the screen a menu item
    // opens. The button must be visible and enabled at that moment.
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(janela) && b->isEnabled()
            && (b->objectName() == QLatin1String("btnLocalizar") || b->objectName() == QLatin1String("btnFind")))
            return b;
    // Null tells the caller that the window is not a find dialog, or that it cannot search in its
    // present state.
    return nullptr;
}

// The search button of a window's own registry navigator, which opens its find dialog.
QAbstractButton* botaoLocalizar(QWidget* janela)
{
    // Matches the one object name that the master navigator's search button carries, so search
    // buttons under other names are left alone. Disabled ones are skipped, as a click on them
    // would do nothing.
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(janela) && b->isEnabled() && b->objectName() == QLatin1String("navMestreLocalizar"))
            return b;
    // Null when the window has no such button ready, in which case the test skips the step that
    // loads a record.
    return nullptr;
}

// Gives the suite its name and takes everything else from AdminNaDemo: one login for the suite,
// and one main window that stays alive while the menu's actions are used.
class TelasDemo : public AdminNaDemo {};

// What a new user opens: the main menu's items the administrator sees, in menu order, then the
// openers no item reaches (they open from other screens or by their name).
struct TEntrada {
    // The whole menu path, or the registered name for an opener without an item. It heads the
    // findings and is also the key for looking up titles in TitulosProprios and TitulosAbridores.
    QString nome;
    // Runs the command the way the program does, by triggering the menu action or by calling the
    // opener. It may not return until a modal window it shows has been closed.
    std::function<void()> abrir;
    // The menu item's caption; empty for an opener no item reaches.
    QString legenda = {};
};

// Walks a menu depth first. Items go to r in the order they are shown, and the openers behind them
// go to abridores, from which entradas works out which registered openers are left over.
void itensVisiveis(QMenu* menu, const QString& caminho, QList<TEntrada>& r, QSet<QString>& abridores)
{
    for (QAction* a : menu->actions()) {
        // What the administrator cannot click is not opened through the menu. Its opener is not
        // noted either, so entradas still lists it by name if it is registered.
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
            continue;
        // The caption keeps any trailing blank, because the window titles are compared with it and
        // some keys of TitulosProprios end in a blank. Trimming it here would make those lookups
        // miss.
        const QString legenda = a->text().remove(QLatin1Char('&'));
        const QString nome = caminho + QStringLiteral(" › ") + legenda;
        if (QMenu* sub = a->menu()) {
            // A submenu makes no entry of its own; its items carry its caption in their path.
            itensVisiveis(sub, nome, r, abridores);
            continue;
        }
        // The action's object name links it back to its registration. Only commands of the Abridor
        // kind name an opener; the other kinds leave nothing to note.
        for (const auto* tabela : {&ItensMenuPrincipal(), &ItensMenuEncomendas()})
            for (const TItemMenuPrincipal& item : *tabela)
                if (a->objectName() == QLatin1String(item.nome) && item.tipo == TTipoComando::Abridor)
                    abridores.insert(QString::fromUtf8(item.comando));
        // Leaving the program is no window to look at.
        if (a->objectName() == QLatin1String("mniSair"))
            continue;
        // The action is captured as a pointer, so an entry can be run only while the main window
        // that owns the menu exists. The suite keeps that window until its teardown.
        r << TEntrada{nome, [a] { a->trigger(); }, legenda};
    }
}

// Lists what the test opens: first the visible menu items, then the registered openers that none
// of them reaches. The order matters, since the second part depends on the names collected by the
// first.
QList<TEntrada> entradas(TFPrincipal& principal)
{
    QList<TEntrada> r;
    // Openers already covered by a menu item. Without this set they would be opened a second time
    // by name and be held to TitulosAbridores, which lists titles for the others.
    QSet<QString> abridores;
    // A top entry counts when it has a menu and is visible. Its title without the ampersand starts
    // the path, giving keys such as "Faturamento › Contratos › Passagem requisitada".
    for (QAction* topo : principal.Menu->actions())
        if (QMenu* m = topo->menu(); m && topo->isVisible())
            itensVisiveis(m, m->title().remove(QLatin1Char('&')), r, abridores);
    // These entries leave the caption empty, and the test reads that as the sign to check the
    // title against TitulosAbridores.
    for (const QString& nome : AbridoresRegistrados())
        if (!abridores.contains(nome))
            r << TEntrada{nome, [nome] {
                              // The opener is looked up by name when the entry runs; a name
                              // without an opener does nothing.
                              if (TAbridor abrir = Abridor(nome))
                                  abrir();
                          }};
    return r;
}

} // namespace

// For each entry the test notes the existing windows, runs the command while a timer deals with
// modal dialogs, and then examines the windows left open. On those it also loads a record through
// the search and walks a wizard's pages. Findings gather in one list over all entries and are
// judged at the end, so one bad window does not hide the rest.
TEST_F(TelasDemo, CadaJanelaCabeNaTelaMostraSuasLegendasInteirasEAbreSemErro)
{
    // The measures below depend on the size of the screen, so on another screen the test stops
    // here instead of reporting findings that mean nothing.
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    QStringList achados;
    const QList<TEntrada> todas = entradas(*principal);
    // Guards against a menu or registry that came out nearly empty: with few entries the loop
    // would find little wrong and the test would pass without having looked at anything.
    ASSERT_GT(todas.size(), 150);
    for (const TEntrada& entrada : todas) {
        const QString& nome = entrada.nome;
        // The windows that exist before the command runs. They are kept as plain pointers and just
        // compared with later ones, so it does not matter if one of them is destroyed meanwhile.
        std::set<QWidget*> antes;
        for (QWidget* w : QApplication::topLevelWidgets())
            antes.insert(w);
        // Error texts of this entry alone. They turn into findings at the end of the round,
        // because some are expected answers that are taken out again before then.
        QStringList erros;
        // Windows already examined for this entry. The timer can meet the same dialog on several
        // ticks, and without this set its findings would be repeated each time.
        std::set<QWidget*> vistos;
        auto examinar = [&](QWidget* w, const QString& onde) {
            if (!vistos.insert(w).second)
                return;
            for (const QString& p : problemas(w))
                achados << QStringLiteral("%1 › %2: %3").arg(nome, onde, p);
        };
        // Every box is an error when it is one; confirmations are answered as Esc answers them.
        KyMessageResponder caixas([&](KyMessage& m) {
            // The text of an error box is kept as an error of this entry; boxes of other types are
            // answered and leave no trace.
            if (m.type == mtError)
                erros << m.text;
            // A box that has OK but no Cancel is confirmed with mrOk. The rest get the Esc result
            // for their buttons, so a question put on the way is not agreed to by accident.
            return m.buttons.contains(mbOK) && !m.buttons.contains(mbCancel) ? mrOk : MsgDlgEscapeResult(m.buttons);
        });
        // Collects the exceptions that reach the application's handler. The handler refers to this
        // round's list, so it is taken out again before the round ends.
        ApplicationOnException = [&](const Exception& e) { erros << e.message(); };
        // Each dialog on the way is looked at and closed, so the command goes on or gives up.
        QString primeiraModal;
        // Tells the watcher whether to accept a find dialog's first row. It is true just while the
        // test itself has pressed a registry's search button; in all other cases the dialog is
        // closed without a choice.
        bool escolher = false;
        // A command that opens a modal window does not return until that window closes, so the
        // test cannot go on to close it itself. The timer keeps firing inside the modal window's
        // event loop and does the examining and closing from there; without it the test would
        // hang.
        QTimer vigia;
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            // Most ticks find no modal window, or one that is not shown yet and cannot be
            // measured. The next tick tries again.
            if (!w || !w->isVisible())
                return;
            // Examined before any search is pressed, so the findings describe the dialog as the
            // user first sees it.
            examinar(w, nomeJanela(w));
            // The first modal window that is no find dialog on the way is the screen the item opens.
            if (primeiraModal.isNull() && !botaoBusca(w))
                primeiraModal = w->windowTitle();
            // A find dialog's result columns show only once it searched: everything, when empty.
            if (QAbstractButton* buscar = botaoBusca(w)) {
                // Where this search's own errors begin in the list. A known refusal is removed
                // from this point on, so the same text raised earlier for another reason stays.
                const qsizetype antesDaBusca = erros.size();
                KyGuarded([&] { buscar->click(); });
                Processar();
                // The refusal is looked up by the dialog's title and taken out of the errors by
                // its exact text. A refusal in other words, or from a dialog not listed in
                // BuscasVaziasRecusadas, remains an error.
                if (const QString recusa = BuscasVaziasRecusadas.value(w->windowTitle()); !recusa.isEmpty())
                    erros.erase(std::remove(erros.begin() + antesDaBusca, erros.end(), recusa), erros.end());
                // Calls problemas directly because examinar would skip a window it has already
                // seen. True lifts the check that the grid stands at its first column.
                for (const QString& p : problemas(w, true))
                    achados << QStringLiteral("%1 › %2 após a busca: %3").arg(nome, nomeJanela(w), p);
            }
            // The registry's own search takes its first row, so the record shows in the registry.
            auto* resultado = w->findChild<QAbstractItemView*>(QStringLiteral("grdResult"));
            // Null for a modal window that is no QDialog; such a window has no result to set and
            // is closed instead.
            auto* d = qobject_cast<QDialog*>(w);
            // The row count is tested so that a search without results is not accepted, as there
            // would be no record to take. A result of -1 closes the dialog without choosing one.
            if (d && escolher && resultado && resultado->model() && resultado->model()->rowCount() > 0)
                d->done(mrOk);
            else if (d)
                d->done(-1);
            else
                w->close();
        });
        // Has to run before the command does, since the command may enter a modal window at once.
        vigia.start();
        // The handler for EAbort stands before the general one, so a command that gives up
        // quietly, for example after its find dialog was closed, adds no error. Other program
        // exceptions are kept with their message.
        try {
            entrada.abrir();
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            erros << e.message();
        }
        // Lets pending events run so that new windows are shown and laid out before they are
        // measured. The watcher still runs here, which also covers a dialog that opens late.
        Processar();
        // From here on the windows are examined directly. The watcher is started again just around
        // the clicks that may open another dialog.
        vigia.stop();
        // Visible windows that were not there before the command. Modal windows closed by the
        // watcher no longer show and are not among them.
        QList<QWidget*> novas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!antes.count(w) && w->isVisible())
                novas << w;
        for (QWidget* w : novas) {
            examinar(w, nomeJanela(w));
            // The whole path is tried before the bare caption, as one caption can stand in two
            // menus. "Cliente com desconto" under "Faturamento › Contratos" must open "Contrato de
            // clientes com descontos", while the caption alone stands for "Encomendas express:
            // Cliente desconto". An item in neither form must show its own caption.
            if (!entrada.legenda.isEmpty() && w->windowTitle() != entrada.legenda
                && TitulosProprios.value(nome, TitulosProprios.value(entrada.legenda)) != w->windowTitle())
                achados << QStringLiteral("%1: a janela %2 não tem a legenda do menu").arg(nome, nomeJanela(w));
            // An opener missing from TitulosAbridores yields an empty title, so its window is
            // reported as soon as it has one. A newly registered opener without a menu item
            // therefore needs an entry there.
            if (entrada.legenda.isEmpty() && TitulosAbridores.value(nome) != w->windowTitle())
                achados << QStringLiteral("%1: a janela %2 não tem o título \"%3\"")
                               .arg(nome, nomeJanela(w), TitulosAbridores.value(nome));
            // The registry's own find dialog, searched by the watcher above.
            if (QAbstractButton* localizar = botaoLocalizar(w)) {
                // The search may close and destroy the window. The guarded pointer then turns
                // null, while the raw pointer beside it would dangle.
                QPointer<QWidget> janela = w;
                // The measures with no record chosen. Comparing them with those taken afterwards
                // leaves just what the record's data caused, such as a figure too long for its
                // edit.
                const QStringList antes = medidas(w);
                // Switches the watcher from closing the find dialog to accepting its first row,
                // and is switched back once the search is over so that later dialogs are closed
                // again.
                escolher = true;
                // The click below may block inside the find dialog, so the watcher has to be
                // running before it.
                vigia.start();
                KyGuarded([&] { localizar->click(); });
                Processar();
                vigia.stop();
                escolher = false;
                // The record found, in the registry's own controls.
                if (janela && w->isVisible()) {
                    // Measured again with the record in place; lines that were there before the
                    // search are not repeated.
                    for (const QString& p : medidas(w))
                        if (!antes.contains(p))
                            achados << QStringLiteral("%1 › %2 com um registro: %3").arg(nome, nomeJanela(w), p);
                }
            }
            // Each page "Avançar >" reaches from the defaults, in the window's own size.
            if (auto* assistente = dynamic_cast<TFBaseAss*>(w)) {
                // A page's own code may close the wizard while the test moves through it. The loop
                // and the checks after each click ask this pointer before touching the window.
                QPointer<QWidget> janela = w;
                // The size on the first page is the reference for all the later ones, so a window
                // that grows and stays larger is reported on each page reached after that.
                const QSize tamanho = w->size();
                // Measures already reported, filled with those of the first page. Controls that
                // stand on all pages would otherwise be reported again at every step.
                QSet<QString> ditos;
                for (const QString& p : medidas(w))
                    ditos.insert(p);
                // The length of the error list before the walk. Whatever the pages add while the
                // test moves on with default values is cut off again afterwards.
                const qsizetype errosAntes = erros.size();
                // At most as many steps as there are pages, so a wizard whose pages lead round in
                // a circle still ends.
                for (int passo = 0; janela && passo < assistente->Assistente->pageCount(); ++passo) {
                    WizardButton* proximo = assistente->Assistente->button(WizardButtonKind::Next);
                    // The page before the click, compared with the active one afterwards to tell
                    // whether the wizard moved.
                    WizardPage* antes = assistente->Assistente->activePage();
                    // A next button that is hidden or disabled means there is no further page to
                    // reach from the defaults.
                    if (!proximo->isVisibleTo(w) || !proximo->isEnabled())
                        break;
                    // Leaving a page may open a modal dialog, which would block the click without
                    // the watcher.
                    vigia.start();
                    KyGuarded([&] { proximo->click(); });
                    Processar();
                    vigia.stop();
                    // Three ways for the walk to end: the window was destroyed, it was closed or
                    // hidden, or the page refused to go on and is still the active one. The
                    // destroyed case is tested first, since the other tests use the window.
                    if (!janela || !w->isVisible() || assistente->Assistente->activePage() == antes)
                        break;
                    const QString pagina = assistente->Assistente->activePage()->objectName();
                    // The maximised state is asked as well as the size, because maximising need
                    // not change the numbers. The entry in the list of open findings shows it:
                    // 1362x764 before and 1362x764 after, yet maximised.
                    if ((w->windowState() & Qt::WindowMaximized) || w->size() != tamanho)
                        achados << QStringLiteral("%1: a janela %2 muda de %3x%4 para %5x%6%7 na página %8")
                                       .arg(nome, nomeJanela(w))
                                       .arg(tamanho.width())
                                       .arg(tamanho.height())
                                       .arg(w->width())
                                       .arg(w->height())
                                       .arg(w->windowState() & Qt::WindowMaximized ? QStringLiteral(" (maximizada)")
                                                                                   : QString())
                                       .arg(pagina);
                    // Measured again on each page, since the controls of a page are visible, and
                    // so measurable, just while that page is active.
                    for (const QString& p : medidas(w))
                        if (!ditos.contains(p)) {
                            // Noted as soon as it is reported, so the same line on a later page is
                            // not reported a second time.
                            ditos.insert(p);
                            achados << QStringLiteral("%1 › %2 na página %3: %4").arg(nome, nomeJanela(w), pagina, p);
                        }
                }
                // What the defaults refuse on the way is the screens' own answer, not a fault here.
                erros.resize(std::min(erros.size(), errosAntes));
            }
        }
        // A modal screen of a menu item carries the item's caption or its form's title too.
        if (novas.isEmpty() && !entrada.legenda.isEmpty() && !primeiraModal.isNull() && primeiraModal != entrada.legenda
            && TitulosProprios.value(nome, TitulosProprios.value(entrada.legenda)) != primeiraModal)
            achados << QStringLiteral("%1: a janela \"%2\" não tem a legenda do menu").arg(nome, primeiraModal);
        // The handler refers to variables of this round, which are about to go out of scope. An
        // exception arriving later would otherwise write into a list that no longer exists.
        ApplicationOnException = nullptr;
        // Done last, once the known refusals of the searches and the errors of the wizard walk
        // have been taken out of the list.
        for (const QString& e : erros)
            achados << QStringLiteral("%1: erro ao abrir: %2").arg(nome, e);
        // Releases this entry's forms before the next one runs, as the fixture's teardown does
        // after a test, so that an entry does not start among the windows of the one before it.
        LiberarForms();
    }
    // Findings still open, each named whole: the list fails when one of them is gone, so that it
    // shrinks with the mends. The horizontal-timetable opening maximises on its situation page as
    // its own screen test requires.
    static const QStringList Abertos = {
        QStringLiteral("ExibirAberturaHorarioEmX: a janela FAberturaHorarioEmX \"Abertura de horário em X\" muda de "
                       "1362x764 para 1362x764 (maximizada) na página pagSituacao"),
    };
    // The whole text has to match, window name, sizes and page included. removeAll returns how
    // many it took out: 0 means the finding no longer occurs as written, and the test then fails
    // until the entry is removed or brought up to date.
    for (const QString& a : Abertos)
        EXPECT_TRUE(achados.removeAll(a) > 0) << "já não ocorre: " << a.toStdString();
    // Judged after the known findings are taken out, so whatever is left is new. All of it is
    // printed in one failure, one finding per line.
    EXPECT_TRUE(achados.isEmpty()) << achados.join(QLatin1Char('\n')).toStdString();
}
