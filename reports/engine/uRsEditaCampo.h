#pragma once

// The field editor "Edição de campo": every setting of one element (query field or label) of one
// band of a stored layout, or a new label at a cell of a band. A tool window on top of the
// designer, never blocking it; one at most, reloaded as the designer's selection moves.

#include "Variant.h"
#include "uBase.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SqlConnection;

// What the field editor repaints after every save: the layout designer.
class TRsDesenho {
public:
    virtual ~TRsDesenho() = default;
    // Clears the band grids and paints them again from the database.
    virtual void Repintar() = 0;
};

// Loads the element (Ordem, Relatorio, Tipo "C"/"L", Quebra = band 1..5) into the one field
// editor, found or created, and shows it without blocking the designer; with Exibir false
// nothing happens unless an editor is open (then it is reloaded).
void ExibirRsEditaCampo(SqlConnection* Connection, std::int64_t Ordem, std::int64_t Relatorio, bool Exibir,
                        TRsDesenho* Designer, const QString& Tipo, int Quebra);
// The same, set up for a new label at that cell of band Quebra.
void ExibirRsNovoLabel(SqlConnection* Connection, std::int64_t Ordem, std::int64_t Relatorio, bool Exibir,
                       TRsDesenho* Designer, int Coluna, int Linha, int Quebra);
// Closes and frees the open field editor, if any (the designer does on closing, and before a new label).
void FecharRsEditaCampo();

// A colour in the stored encoding of GeraDet.Cor (red, green, blue in the low three bytes, blue
// highest): the reverse of RsCorLegada.
std::int64_t RsCorParaLegada(const QColor& cor);

class TFRsEditaCampo : public TFBase {
    Q_OBJECT
public:
    explicit TFRsEditaCampo(QWidget* AOwner = nullptr);
    ~TFRsEditaCampo() override;

    // The element edited (its GeraDet key) and the designer to repaint after saving.
    void setElemento(SqlConnection* Connection, std::int64_t Ordem, std::int64_t Relatorio, const QString& Tipo,
                     int Quebra, TRsDesenho* Designer);
    // The cell of a new label.
    void setCelula(int Coluna, int Linha);
    // A new label is being created (and "Aplicar" inserts it again each time).
    bool Inserindo() const { return FInserindo; }

    // Reads the element's row into the controls.
    void Preparar() override;
    // Sets the window up for a new label named after the report's highest label number.
    void InserirLabel();
    // Writes the controls: a new label is inserted, an element updated.
    void Gravar();

    QLabel* lblMontagem = nullptr;
    QLabel* lblPagina = nullptr;
    QLineEdit* edtNomeCampo = nullptr;
    QLineEdit* edtTipoCampo = nullptr;
    QLineEdit* edtTamanhoCampo = nullptr;
    QLineEdit* edtLinhaCampo = nullptr;
    QLineEdit* edtColunaCampo = nullptr;
    QComboBox* cboMascaraCampo = nullptr;
    QComboBox* cboTotalizador = nullptr;
    QComboBox* cboTipoTotalizador = nullptr;
    QToolButton* cbxCor = nullptr;
    QLineEdit* edtTituloCampo = nullptr;
    QToolButton* btnMacro = nullptr;
    QCheckBox* chkNegritoCampo = nullptr;
    QCheckBox* chkItalico = nullptr;
    QCheckBox* chkCentralizadoCampo = nullptr;
    QCheckBox* chkDireita = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAplicar = nullptr;
    QPushButton* btnCancelar = nullptr;

private:
    void edtTituloCampoChange();
    void btnMacroClick();
    void cbxCorClick();
    void btnOKClick();
    void btnAplicarClick();
    void btnCancelarClick();
    // Gravar, then the designer's repaint whatever became of it.
    void Salvar();
    void LimparControles();
    void HabilitarTotais(bool habilitar);
    void MostrarCor();
    // The colour the button shows: the one picked, else the stored one (invalid: none of its own).
    QColor CorMostrada() const;
    Variant CorAGravar() const;
    Variant MascaraAGravar() const;

    SqlConnection* FConnection = nullptr;
    std::int64_t FOrdem = 0;
    std::int64_t FRelatorio = 0;
    QString FTipo;
    int FQuebra = 0;
    int FLinha = 0;
    int FColuna = 0;
    TRsDesenho* FRsLayout = nullptr;
    bool FInserindo = false;

    // The stored colour (null, a colour or one of the old platform's special values), written
    // back as it was unless the user picks a colour.
    Variant FCorGravada = Variant::null();
    std::optional<QColor> FCorEscolhida;
    // The stored mask and the item that shows it, written back as it was unless another is chosen.
    Variant FMascaraGravada = Variant::null();
    int FIndiceMascaraGravada = -1;
};
