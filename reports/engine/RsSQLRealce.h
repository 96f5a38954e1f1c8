#pragma once

// The code editor of report queries: SQL highlighting (comments italic navy, numbers navy, texts
// blue, reserved words bold blue, statements bold), completion of the SQL key words (Ctrl+Space)
// and the templates "Select" and "Where" (Ctrl+J).

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QSyntaxHighlighter>

#include <vector>

class QCompleter;
class QStringListModel;

enum class TRsTipoTrechoSQL { Comentario, Numero, Texto, Reservada, Comando };

// A highlighted stretch of one line.
struct TRsTrechoSQL {
    int Inicio = 0;
    int Tamanho = 0;
    TRsTipoTrechoSQL Tipo = TRsTipoTrechoSQL::Comentario;

    bool operator==(const TRsTrechoSQL&) const = default;
};

// What a line leaves open for the next one.
enum TRsEstadoLinhaSQL { elNormal = 0, elComentario = 1, elTextoSimples = 2, elTextoDuplo = 3, elNomeCitado = 4 };

// The highlighted stretches of a line, given what the line before left open (`estado`, updated
// with what this one leaves open). Quoted names (`...`), parameters (:Nome) and variables (@Nome)
// are plain, so a key word used as a name is not shown as one.
std::vector<TRsTrechoSQL> RsTrechosSQL(const QString& linha, int& estado);

// The statement words (bold) and the other reserved words (bold blue), upper-case.
const QStringList& RsComandosSQL();
const QStringList& RsReservadasSQL();
// Both, in alphabetical order: what the completion offers.
const QStringList& RsPalavrasSQL();

// A template: its name and its text, in which "|" marks where the caret goes.
struct TRsModeloSQL {
    QString Nome;
    QString Texto;
};
const std::vector<TRsModeloSQL>& RsModelosSQL();

class TRsRealceSQL : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit TRsRealceSQL(QTextDocument* documento);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat FFormatos[5];
};

class TRsEditorSQL : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TRsEditorSQL(QWidget* parent = nullptr);

    TRsRealceSQL* Realce() const { return FRealce; }
    QCompleter* Completer() const { return FCompleter; }
    // Offers the key words, or the templates, that begin with the word before the caret.
    void MostrarPalavras();
    void MostrarModelos();
    // Puts the chosen key word or template in place of the word before the caret.
    void Completar(const QString& escolha);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class TModo { Palavras, Modelos };
    void Mostrar(TModo modo);
    QString PalavraAntesDoCursor() const;

    TRsRealceSQL* FRealce;
    QCompleter* FCompleter;
    QStringListModel* FLista;
    TModo FModo = TModo::Palavras;
};
