#pragma once

// The labelled controls of the forms built by hand: a code edit with its search button and the
// read-only description beside it, captioned edits and lists, rows and grid cells of them with room
// for their captions, and a colour key.

#include "KyTypes.h"

#include <QBoxLayout>
#include <QColor>
#include <QGridLayout>
#include <QStringList>

#include <initializer_list>

class QLabel;
class QWidget;
class TKyComboBox;
class TKyComboEdit;
class TKyEdit;

// The filter forms' code edit with its search button and its caption above it, as wide as that
// many characters (a digit-only code zero-filled to StrZero), and the read-only description
// beside it, which Tab passes over.
TKyComboEdit* EditCodigo(QWidget* Pai, const char* Nome, const char* Legenda, int Caracteres, int StrZero = 0);
TKyEdit* EditDescricao(QWidget* Pai, const char* Nome);
// An edit of that data type and a drop-down list with their captions above them, as wide as that
// many characters (the list with room for its arrow).
TKyEdit* EditRotulado(QWidget* Pai, const char* Nome, const char* Legenda, int Caracteres, TKyDataType Tipo = dtString);
TKyComboBox* ComboRotulado(QWidget* Pai, const char* Nome, const char* Legenda, const QStringList& Itens,
                           int Caracteres);
// The width of that many average characters of the control's font, with its margins.
int LarguraCaracteres(const QWidget* Controle, int Caracteres);
// The room a row of such controls leaves above itself for their captions.
int AlturaLegenda(const QWidget* Controle);
// Rows of such controls, each left-aligned, with room above each for its captions; the spare
// height goes below the last row when asked.
void LinhasRotuladas(QWidget* Pai, std::initializer_list<std::initializer_list<QWidget*>> Linhas,
                     bool SobraAbaixo = false);
// A labelled control in its cell of a grid layout, with room above it for the caption, which the
// control places itself.
template <typename T> T* CelulaRotulada(QWidget* Pai, QGridLayout* Grade, int Linha, int Coluna, const char* Nome,
                                        const char* Rotulo, int Colunas = 1)
{
    auto* cel = new QWidget(Pai);
    auto* box = new QVBoxLayout(cel);
    auto* c = new T(cel);
    c->setObjectName(QString::fromLatin1(Nome));
    c->setLabelPos(poTopLeft);
    c->setLabelCaption(QString::fromUtf8(Rotulo));
    box->setContentsMargins(0, c->Label()->sizeHint().height() + c->LabelSpace(), 0, 0);
    box->addWidget(c);
    Grade->addWidget(cel, Linha, Coluna, 1, Colunas, Qt::AlignBottom);
    return c;
}
// A coloured square and its caption, for the colour key under a grid.
QWidget* LegendaCor(QWidget* Pai, const QColor& Cor, const QString& Texto, int Espaco = 4);
// A caption in a framed box of those colours, for the key of a grid that colours its rows.
QLabel* LegendaQuadro(QWidget* Pai, const QString& Texto, const QColor& Fundo, const QColor& Fonte);
