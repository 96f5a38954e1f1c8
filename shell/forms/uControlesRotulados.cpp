/*
 * Creates captioned controls and lays them out in rows. Widths come from the control's own font
 * through LarguraCaracteres, so they follow the font in use. A caption is drawn outside its
 * control's rectangle, so LinhasRotuladas reserves the height for it, taken from AlturaLegenda.
 * Whatever is created gets Pai, or a widget inside it, as its Qt parent, which then owns it.
 */
#include "uControlesRotulados.h"

#include "KyStdCtrls.h"

#include <QBoxLayout>
#include <QColor>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>

TKyComboEdit* EditCodigo(QWidget* Pai, const char* Nome, const char* Legenda, int Caracteres, int StrZero)
{
    auto* e = new TKyComboEdit(Pai);
    e->setObjectName(QString::fromLatin1(Nome));
    e->setLabelPos(poTopLeft);
    e->setLabelCaption(QString::fromUtf8(Legenda));
    // The button takes its share of the control's width, so it is added to keep room for all the
    // characters.
    e->setFixedWidth(LarguraCaracteres(e, Caracteres) + e->ButtonWidth());
    e->setStrZero(StrZero);
    return e;
}

TKyEdit* EditDescricao(QWidget* Pai, const char* Nome)
{
    auto* e = new TKyEdit(Pai);
    e->setObjectName(QString::fromLatin1(Nome));
    e->setReadOnly(true);
    // A click can still focus the text, so it can be selected and copied.
    e->Editor()->setFocusPolicy(Qt::ClickFocus);
    e->setSizePolicy(QSizePolicy::Expanding, e->sizePolicy().verticalPolicy());
    return e;
}

TKyEdit* EditRotulado(QWidget* Pai, const char* Nome, const char* Legenda, int Caracteres, TKyDataType Tipo)
{
    auto* e = new TKyEdit(Pai);
    e->setObjectName(QString::fromLatin1(Nome));
    e->setLabelPos(poTopLeft);
    e->setLabelCaption(QString::fromUtf8(Legenda));
    e->setDataType(Tipo);
    e->setFixedWidth(LarguraCaracteres(e, Caracteres));
    return e;
}

TKyComboBox* ComboRotulado(QWidget* Pai, const char* Nome, const char* Legenda, const QStringList& Itens,
                           int Caracteres)
{
    auto* c = new TKyComboBox(Pai);
    c->setObjectName(QString::fromLatin1(Nome));
    c->setLabelPos(poTopLeft);
    c->setLabelCaption(QString::fromUtf8(Legenda));
    c->setStyle(csDropDownList);
    c->setItems(Itens);
    // The second 12 pixels are for the arrow: 10 characters averaging 7 pixels give 70 + 12 + 12 =
    // 94.
    c->setFixedWidth(LarguraCaracteres(c, Caracteres) + 12);
    return c;
}

int LarguraCaracteres(const QWidget* Controle, int Caracteres)
{
    return QFontMetrics(Controle->font()).averageCharWidth() * Caracteres + 12;
}

int AlturaLegenda(const QWidget* Controle)
{
    return QFontMetrics(Controle->font()).height() + 6;
}

void LinhasRotuladas(QWidget* Pai, std::initializer_list<std::initializer_list<QWidget*>> Linhas, bool SobraAbaixo)
{
    const int legenda = AlturaLegenda(Pai);
    // Installs itself as the layout of Pai, which must not have one yet.
    auto* caixa = new QVBoxLayout(Pai);
    // The top margin holds the first row's captions and the spacing those of the later rows. With
    // a font 14 pixels high, legenda is 20, the top margin 28 and the spacing 26.
    caixa->setContentsMargins(8, legenda + 8, 8, 8);
    caixa->setSpacing(legenda + 6);
    for (const auto& ws : Linhas) {
        auto* l = new QHBoxLayout;
        for (QWidget* w : ws)
            l->addWidget(w);
        // Takes the spare width at the right, which keeps the controls to the left.
        l->addStretch(1);
        caixa->addLayout(l);
    }
    if (SobraAbaixo)
        caixa->addStretch(1);
}

QWidget* LegendaCor(QWidget* Pai, const QColor& Cor, const QString& Texto, int Espaco)
{
    auto* w = new QWidget(Pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(Espaco);
    auto* quadrado = new QLabel(w);
    quadrado->setFixedSize(12, 12);
    // QColor::name() gives the #RRGGBB form, so any transparency in Cor is dropped.
    quadrado->setStyleSheet(QStringLiteral("background-color: %1;").arg(Cor.name()));
    l->addWidget(quadrado);
    // A legend beside buttons keeps its whole text rather than giving way to them.
    auto* texto = new QLabel(Texto, w);
    texto->setMinimumWidth(texto->sizeHint().width());
    l->addWidget(texto);
    return w;
}

QLabel* LegendaQuadro(QWidget* Pai, const QString& Texto, const QColor& Fundo, const QColor& Fonte)
{
    auto* l = new QLabel(Texto, Pai);
    // Without this the label would not paint the Window colour set in its palette below.
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Box);
    l->setMargin(3);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Fundo);
    p.setColor(QPalette::WindowText, Fonte);
    l->setPalette(p);
    return l;
}
