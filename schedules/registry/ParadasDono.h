#pragma once

// The stops of the owner of a page a schedule and its trips both have: a page's section columns
// (<end>_Id, _Codigo, _Nome) take only the owner's own stops, typed or searched.

#include <QString>
#include <QStringList>

#include <functional>

class TKyDBGrid;
class TKyZDataSet;
struct TSeccionamento;

struct TParadasDono {
    // "Horario_Id" or "Viagem_Id": the owner's key, the name its id is bound by.
    const char* Chave = nullptr;
    // The owner's id, from the registry's current master row.
    std::function<int()> Atual = {};
    // The condition on Seccionamento.Id that keeps the owner's stops.
    QString Condicao = {};
};

// The section typed into an end's code looked up among the owner's stops into the end's columns.
void ParadaSetText(const TParadasDono& Paradas, TKyZDataSet& DS, const QString& Prefixo, const QString& Text);
// The end (one of Prefixos) whose code column is the grid's selected one; empty when none is.
QString PontaNaGrade(const TKyDBGrid& Grade, const QStringList& Prefixos);
// The searched section written into the end's columns, the row put in edit.
void PreencherParada(TKyZDataSet& DS, const QString& Prefixo, const TSeccionamento& Secao);
