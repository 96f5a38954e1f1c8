#include "uRedeFormularios.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "uBase.h"

#include <QAction>
#include <QBoxLayout>
#include <QColor>
#include <QFontMetrics>
#include <QLabel>

void VerificarSalvarCopia(bool Alterada, const std::function<void()>& Salvar)
{
    if (!Alterada)
        return;
    switch (
        MessageDlgDef(QStringLiteral("Deseja salvar as alterações?"), mtConfirmation, {mbYes, mbNo, mbCancel}, mbYes)) {
    case mrYes: Salvar(); break;
    case mrNo: break;
    default: throw EAbort();
    }
}

bool SeguirSemCancelar(const std::function<void()>& Pergunta)
{
    try {
        Pergunta();
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

TKywwNavButton* BotaoNavegador(TFBase* Form, TKywwDBNavigator* Navegador, const char* Nome, const char* Texto,
                               QStyle::StandardPixmap Figura)
{
    return Navegador->AddButton(QString::fromLatin1(Nome), QString::fromUtf8(Texto),
                                Form->style()->standardIcon(Figura));
}

TKywwNavButton* BotaoAntesDeAtualizar(TKywwDBNavigator* Navegador, const char* Nome, const char* Texto,
                                      QStyle::StandardPixmap Figura, const char* Dica)
{
    TKywwNavButton* botao = Navegador->InsertButton(QString::fromLatin1(Nome), QString::fromUtf8(Texto),
                                                    Navegador->style()->standardIcon(Figura), nbsRefresh);
    if (Dica)
        botao->setToolTip(QString::fromUtf8(Dica));
    return botao;
}

bool PermitidoRede(const char* Acao)
{
    const QAction* a = DM ? DM->ActionList.Action(QString::fromLatin1(Acao)) : nullptr;
    return a && a->isEnabled();
}

void ForcarEscolha(TKyZDataSet& DS, std::initializer_list<std::pair<const char*, Variant>> Valores)
{
    DS.EnsureEditing();
    for (const auto& [campo, valor] : Valores)
        DS.ForceValue(QString::fromLatin1(campo), valor);
}

TKyComboEdit* EditCodigo(QWidget* Pai, const char* Nome, const char* Legenda, int Caracteres, int StrZero)
{
    auto* e = new TKyComboEdit(Pai);
    e->setObjectName(QString::fromLatin1(Nome));
    e->setLabelPos(poTopLeft);
    e->setLabelCaption(QString::fromUtf8(Legenda));
    e->setFixedWidth(LarguraCaracteres(e, Caracteres) + e->ButtonWidth());
    e->setStrZero(StrZero);
    return e;
}

TKyEdit* EditDescricao(QWidget* Pai, const char* Nome)
{
    auto* e = new TKyEdit(Pai);
    e->setObjectName(QString::fromLatin1(Nome));
    e->setReadOnly(true);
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
    auto* caixa = new QVBoxLayout(Pai);
    caixa->setContentsMargins(8, legenda + 8, 8, 8);
    caixa->setSpacing(legenda + 6);
    for (const auto& ws : Linhas) {
        auto* l = new QHBoxLayout;
        for (QWidget* w : ws)
            l->addWidget(w);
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
    quadrado->setStyleSheet(QStringLiteral("background-color: %1;").arg(Cor.name()));
    l->addWidget(quadrado);
    l->addWidget(new QLabel(Texto, w));
    return w;
}
