#pragma once

// Grouping of a data grid: its rows gathered by the values of one or more of its columns, level by
// level, each group row with its caption ("Agência: CENTRO"), its count and the sums the screen
// asks for ("Total pago: #,##0.00"), collapsed or expanded. TKyGridGrupos works the groups out over
// the grid's model without moving the dataset's cursor; TKyAgrupamentoGrade puts the panel above a
// grid onto which its columns are dragged to group by them, and shows the grouped rows in a tree in
// the grid's place while any column groups. The export of the grid's commands writes the rows as
// shown (KyGridComandos.h).
//   auto* grupos = KyAgrupamentoGrade(*grdPagamentos);
//   grupos->Grupos().SetSoma(QStringLiteral("ValorPago"), QStringLiteral("Total pago: #,##0.00"));

#include "Currency.h"
#include "Variant.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>
#include <set>
#include <vector>

class DataSetModel;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TKyDBGrid;

class TKyGridGrupos {
public:
    struct Grupo {
        int Nivel = 0;
        QString Chave;  // the values of this level and those above, as the collapsed set names it
        QString Titulo; // "Agência: CENTRO"
        int Quantidade = 0;
        std::map<QString, Currency> Somas; // by lower-case field name
        std::vector<std::unique_ptr<Grupo>> Filhos;
        std::vector<int> Linhas; // the model's rows, at the last level
        Variant Valor;           // what the groups of a level are ordered by
    };
    // One row of the view as shown: a group's row, or a record's (the model's row).
    struct Linha {
        const Grupo* G = nullptr;
        int Registro = -1;
    };

    // The grouping columns by field name, outermost first.
    QStringList Niveis() const { return m_niveis; }
    void SetNiveis(const QStringList& Campos);
    void AcrescentarNivel(const QString& Campo);
    void RemoverNivel(const QString& Campo);
    // A sum shown on every group row under the field's column, in the format (text before the
    // number kept: "Total pago: #,##0.00").
    void SetSoma(const QString& Campo, const QString& Formato);
    QString TextoSoma(const Grupo& G, const QString& Campo) const;
    // The group row's count as the screen words it (" Quantidade # "), after its title in place of
    // "(n)"; and the title with its count.
    void SetContagem(const QString& Formato) { m_contagem = Formato; }
    QString TextoTitulo(const Grupo& G) const;

    // Works the groups out again from the model's rows (groups by value, rows in their order
    // within a group); the collapsed groups stay collapsed.
    void Calcular(const DataSetModel& Modelo);
    const std::vector<std::unique_ptr<Grupo>>& Grupos() const { return m_grupos; }
    void Recolher(const QString& Chave, bool Recolhido);
    bool Recolhido(const QString& Chave) const { return m_recolhidos.contains(Chave); }
    // The rows shown: every group row, and the records of the groups whose levels are expanded.
    std::vector<Linha> Visiveis() const;

private:
    QStringList m_niveis;
    std::map<QString, QString> m_somas; // by lower-case field name
    QString m_contagem;
    std::set<QString> m_recolhidos;
    std::vector<std::unique_ptr<Grupo>> m_grupos;
};

class TKyAgrupamentoGrade : public QWidget {
    Q_OBJECT
public:
    // The panel goes above the grid and the tree in the grid's place, in the grid's layout.
    explicit TKyAgrupamentoGrade(TKyDBGrid& Grade);

    TKyGridGrupos& Grupos() { return m_grupos; }
    QTreeWidget* Arvore() const { return m_arvore; }
    // Groups by the column of the field (its header dropped on the panel), or stops.
    void AgruparPor(const QString& Campo);
    void Desagrupar(const QString& Campo);
    // Reads the grid's rows again into the tree (the groups follow the rows by themselves).
    void Atualizar();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void montarArvore();
    void mostrarNiveis();
    void encher(QTreeWidgetItem* Pai, const TKyGridGrupos::Grupo& G);

    QPointer<TKyDBGrid> m_grade;
    TKyGridGrupos m_grupos;
    QLabel* m_painel = nullptr;
    QTreeWidget* m_arvore = nullptr;
    std::vector<int> m_arvoreColunas; // the model's columns the tree shows, in order
    int m_secaoArrastada = -1;
    bool m_montando = false;
};

// The grouping panel and tree for the grid.
TKyAgrupamentoGrade* KyAgrupamentoGrade(TKyDBGrid& Grade);
